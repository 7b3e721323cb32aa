/*
 * Moves and animates the container's children. SetContinuousMovement gives the free, active agents
 * a first target and starts a routine that hands each the next one as it gets near; both go
 * through SendToNextTarget and so share index. GetRandomTarget serves walkers outside that
 * rotation, such as SeekCharacter's, and does not touch index. MakeFade and StartBlinking start
 * timed routines of their own.
 */
#include "seek/AgentContainerController.h"

#include <vector>

#include "host/anim/Animator.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/nav/NavMeshAgent.h"
#include "host/render/MeshRenderer.h"

namespace snowroll {
namespace {

constexpr float kRetargetDistance = 1;
constexpr float kFadeDelay = 3;
constexpr float kBlinkHalf = 0.5f;

bool IsFree(const GameObject& agent) {
    // An agent without a third child counts as free, as it has no marker to show it caught.
    const GameObject* caught = agent.GetChild(2);
    return !caught || !caught->activeSelf();
}

bool IsFreeAndActive(const GameObject& agent) { return agent.activeInHierarchy() && IsFree(agent); }

void SetWalk(const GameObject& agent, bool walking) {
    if (auto* animator = agent.GetComponentInChildren<Animator>(true)) animator->SetBool("Walk", walking);
}

}  // namespace

AgentContainerController* AgentContainerController::Instance = nullptr;

void AgentContainerController::Awake() { Instance = this; }

void AgentContainerController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Transform* AgentContainerController::GetRandomTarget(const Transform* existing) {
    GameObject* targets = Targets.Get();
    const int count = targets ? targets->childCount() : 0;
    if (count == 0) {
        Log::Error("AgentContainerController on {}: no target points to choose from", name());
        return nullptr;
    }
    int i = Random::Range(0, count);
    // A draw that hits the current target moves on to the next child, and from the last back to
    // the first: with four targets and existing at 3, a draw of 3 gives 0.
    if (existing && &targets->GetChild(i)->transform() == existing) i = i == count - 1 ? 0 : i + 1;
    return &targets->GetChild(i)->transform();
}

GameObject* AgentContainerController::GetRandomAgent(const GameObject*) {
    const int count = gameObject().childCount();
    return count ? gameObject().GetChild(Random::Range(0, count)) : nullptr;
}

void AgentContainerController::SendToNextTarget(GameObject& agent) {
    GameObject* targets = Targets.Get();
    const int count = targets ? targets->childCount() : 0;
    auto* walker = agent.GetComponent<NavMeshAgent>();
    if (count == 0 || !walker) {
        Log::Error("AgentContainerController on {}: {} has {}", name(), agent.name(),
                   walker ? "no target points to walk to" : "no navigation agent");
        return;
    }
    // index belongs to the container, so agents sent one after another spread over the targets:
    // from 0, five agents and three targets give 0, 1, 2, 0, 1.
    walker->SetDestination(targets->GetChild(index % count)->transform().position());
    index++;
    SetWalk(agent, true);
}

void AgentContainerController::SetContinuousMovement() {
    for (const auto& child : gameObject().children())
        if (IsFreeAndActive(*child)) SendToNextTarget(*child);
    StartRoutine(CheckContinuousMovement());
}

Routine AgentContainerController::CheckContinuousMovement() {
    for (;;) {
        // This wait hands the frame back; without it the endless loop would never let the game go
        // on.
        co_await wait::EndOfFrame();
        for (const auto& child : gameObject().children()) {
            // Tested anew each frame, so an agent that is caught or switched off drops out of the
            // rotation, and one that is freed comes back in.
            if (!IsFreeAndActive(*child)) continue;
            const auto* walker = child->GetComponent<NavMeshAgent>();
            if (walker && walker->remainingDistance() < kRetargetDistance) SendToNextTarget(*child);
        }
    }
}

void AgentContainerController::MakeFinished() {
    for (const auto& child : gameObject().children()) {
        if (!IsFreeAndActive(*child)) continue;
        if (auto* walker = child->GetComponent<NavMeshAgent>()) walker->isStopped = true;
        SetWalk(*child, false);
    }
}

void AgentContainerController::MakeFade() { StartRoutine(Fading()); }

// The body is the character drawn for child 1's animator: switching that
// animator off hides it.
Routine AgentContainerController::Fading() {
    co_await wait::Seconds(kFadeDelay);
    for (const auto& child : gameObject().children())
        if (GameObject* body = child->GetChild(1))
            if (auto* drawn = body->GetComponent<Animator>()) drawn->SetEnabled(false);
}

void AgentContainerController::StartBlinking(int time) { StartRoutine(ContinuosBlinking(time)); }

Routine AgentContainerController::ContinuosBlinking(int time) {
    std::vector<Ref<MeshRenderer>> renderers;
    // The renderers are gathered once, before the first wait; each Ref is tested at every use
    // because its renderer may be destroyed during a wait.
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>()) renderers.emplace_back(r);
    int counter = 0;
    if (counter >= time) co_return;
    // With nothing to light a pass would never count up.
    if (renderers.empty()) {
        Log::Info("AgentContainerController on {}: no renderers to blink", name());
        co_return;
    }
    for (;;) {
        for (const Ref<MeshRenderer>& r : renderers) {
            if (r) r->SetEnabled(true);
            co_await wait::Seconds(kBlinkHalf);
            if (r) r->SetEnabled(false);
            co_await wait::Seconds(kBlinkHalf);
            counter++;
        }
        // The count is compared only after a whole pass, so the total rounds up: with three
        // renderers and time 4, the second pass completes and six are lit, over six seconds.
        if (counter >= time) co_return;
    }
}

SNOWROLL_REGISTER(AgentContainerController,
                  {SNOWROLL_FIELD(AgentContainerController, Targets), SNOWROLL_FIELD(AgentContainerController, index)},
                  {SNOWROLL_METHOD(AgentContainerController, SetContinuousMovement),
                   SNOWROLL_METHOD(AgentContainerController, MakeFinished),
                   SNOWROLL_METHOD(AgentContainerController, MakeFade),
                   SNOWROLL_METHOD(AgentContainerController, StartBlinking)})

}  // namespace snowroll
