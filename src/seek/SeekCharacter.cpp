/*
 * Holds the walking loop and the small helpers that AutoPlayerController and BigEnemyController
 * build on. UpdateTarget takes its destinations from AgentContainerController, moves the
 * navigation agent and switches the walk animation along with it. The helpers skip a reference
 * that is not set.
 */
#include "seek/SeekCharacter.h"

#include "host/core/Log.h"
#include "host/core/Transform.h"
#include "match/GameController.h"
#include "seek/AgentContainerController.h"

namespace snowroll {

void SeekCharacter::SetWalk(bool walking) {
    if (Animator* a = animator.Get()) a->SetBool("Walk", walking);
}

void SeekCharacter::Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void SeekCharacter::MakeStatic() {
    if (NavMeshAgent* a = agent.Get()) a->isStopped = true;
    SetWalk(false);
}

Routine SeekCharacter::UpdateTarget() {
    const Transform* previous = nullptr;
    for (;;) {
        // Checked once per leg, so a walk under way when play ends still runs to its target before
        // the routine quits.
        if (!GameController::Instance || GameController::Instance->GameMode != Mode::Play) co_return;
        AgentContainerController* container = AgentContainerController::Instance;
        NavMeshAgent* walker = agent.Get();
        if (!container || !walker) {
            Log::Error("{} on {}: no {} to wander with", Type().name, name(),
                       walker ? "agent container" : "navigation agent");
            co_return;
        }
        Transform* destination = container->GetRandomTarget(previous);
        if (!destination) co_return;
        walker->SetDestination(destination->position());
        walker->speed = kWanderSpeed;
        walker->isStopped = false;
        SetWalk(true);
        // Gives the new walk time to get going: a distance still at 0 right after SetDestination
        // would count as arrival below.
        co_await wait::Seconds(1);
        // A lost agent ends the wait too; the next round then ends the routine.
        co_await wait::Until([this] { return !agent || agent->remainingDistance() == 0; });
        if (NavMeshAgent* a = agent.Get()) a->isStopped = true;
        SetWalk(false);
        co_await wait::Seconds(1);
        previous = destination;
    }
}

}  // namespace snowroll
