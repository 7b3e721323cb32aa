#include "stages/CompletionStageController.h"

#include "audio/Sounds.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/physics/CharacterController.h"
#include "host/physics/Collider.h"
#include "match/GameController.h"
#include "player/InputController.h"
#include "player/PlayerController.h"
#include "player/SmoothFollow.h"
#include "rivals/AIController.h"
#include "rivals/AIInputController.h"

namespace snowroll {
namespace {

// The walk onto the spot, in units per second, and how near counts as there.
constexpr float kWalkSpeed = 20;
constexpr float kOnTheSpot = 0.1f;
// The ball's sphere while it is thrown, and how far the ball moves out in front.
constexpr float kThrownBallRadius = 0.1f;
const Vector3 kBallOut{0, 0, 0.8f};
constexpr double kThrowTime = 3;
constexpr int kDanceTime = 4;

void BlockInputAndSnow() {
    if (InputController::Instance) InputController::Instance->noInput = true;
    if (Sounds::Instance) Sounds::Instance->OnSnowSound(false);
}

// The ball meets the patches with the mesh's own sphere, small, at the ball's
// centre; the holder's sphere, which pushed the ball along the track while
// the mover walked, stays out of the throw.
void ReadyTheBallForTheThrow(PlayerController& player) {
    if (player.SnowBall)
        if (SphereCollider* pushing = player.SnowBall->GetComponent<SphereCollider>()) pushing->SetEnabled(false);
    MeshRenderer* mesh = player.SnowBallRenderer.Get();
    if (!mesh) return;
    if (SphereCollider* sphere = mesh->GetComponent<SphereCollider>()) {
        sphere->SetRadius(kThrownBallRadius);
        sphere->SetEnabled(true);
    } else {
        Log::Error("CompletionStageController: the ball mesh {} has no sphere to cross the patches with", mesh->name());
    }
    Transform& t = mesh->transform();
    t.SetPosition(t.position() + kBallOut);
}

}  // namespace

void CompletionStageController::Start() {
    if (!PlayerTarget) Log::Error("CompletionStageController on {}: no PlayerTarget is set", name());
}

void CompletionStageController::OnTriggerEnter(Collider& other) {
    GameObject& body = other.gameObject();
    const bool player = body.CompareTag("Player");
    if (!player && !body.CompareTag("AI")) return;
    if (player) {
        // The player after a rival has no say.
        if (Triggered) return;
        PlayerController* racer = body.GetComponent<PlayerController>();
        if (!racer) {
            Log::Error("CompletionStageController on {}: {} is tagged Player but has no PlayerController", name(),
                       body.name());
            return;
        }
        Triggered = true;
        StartRoutine(MovingToTarget(racer));
        return;
    }
    AIController* rival = body.GetComponent<AIController>();
    if (!rival) {
        Log::Error("CompletionStageController on {}: {} is tagged AI but has no AIController", name(), body.name());
        return;
    }
    if (Triggered) {
        rival->isAlreadyReached = true;
        return;
    }
    Triggered = true;
    StayAndDance(*rival);
}

Routine CompletionStageController::MovingToTarget(Ref<PlayerController> playerController) {
    // 1. No more steering or rolling snow.
    BlockInputAndSnow();
    // 2. The ball's sphere shrinks and the ball moves out in front.
    ReadyTheBallForTheThrow(*playerController);
    // 3. Face the spot and walk there fast, the mover off.
    const Vector3 spot = PlayerTarget ? PlayerTarget->transform().position() : playerController->transform().position();
    playerController->ChangeViewAngle(spot);
    if (playerController->Name) playerController->Name->SetEnabled(false);
    playerController->MakeFastWalk();
    if (playerController->_charController) playerController->_charController->SetEnabled(false);
    // 4. Straight onto the spot, a step's worth at a time.
    while (glm::distance(playerController->transform().position(), spot) > kOnTheSpot) {
        playerController->CanGenerateSnowBall = false;
        Transform& racer = playerController->transform();
        const Vector3 from = racer.position();
        const Vector3 way = spot - from;
        const float reach = kWalkSpeed * Time::fixedDeltaTime();
        const float left = glm::length(way);
        racer.SetPosition(left <= reach ? spot : from + way * (reach / left));
        co_await wait::NextPhysicsStep();
        if (!playerController) co_return;
    }
    // 5. Turn to face down the track.
    playerController->ChangeViewAngleDefault();
    co_await wait::NextPhysicsStep();
    if (!playerController) co_return;
    // 6. The camera swings onto the ball.
    if (SmoothFollow::Instance && playerController->SnowBall)
        SmoothFollow::Instance->SetNewTarget(*playerController->SnowBall, -50, -6, 7);
    // 7. The throw; the patches count the reward while the ball rolls.
    playerController->MakeThrow();
    playerController->StartRoutine(playerController->MakeSnowBallThrow());
    co_await wait::Seconds(kThrowTime);
    // 8. Whatever the ball is doing, the level is complete.
    if (GameController::Instance)
        GameController::Instance->GameCompleted();
    else
        Log::Error("CompletionStageController on {}: no match controller to complete the level on", name());
}

void CompletionStageController::StayAndDance(AIController& referencePlayer) {
    // 1.-2. The player's input stops where it is; no more rolling snow.
    BlockInputAndSnow();
    // 3. The winner drops its ball and dances.
    referencePlayer.isAlreadyReached = true;
    referencePlayer.MakeSnowBallSmall(10);
    if (AIInputController* navigation = referencePlayer.inputController.Get()) navigation->DragDistance = 0;
    referencePlayer.MakeDance();
    // 4. The camera slides over to it and orbits it.
    if (SmoothFollow::Instance) SmoothFollow::Instance->SetNewTarget(referencePlayer.gameObject());
    // 5. The failure, run by the match controller.
    if (GameController* match = GameController::Instance)
        match->StartRoutine(match->GameFailed(kDanceTime));
    else
        Log::Error("CompletionStageController on {}: no match controller to fail the level on", name());
}

SNOWROLL_REGISTER(CompletionStageController, {SNOWROLL_FIELD(CompletionStageController, PlayerTarget)}, {})

}  // namespace snowroll
