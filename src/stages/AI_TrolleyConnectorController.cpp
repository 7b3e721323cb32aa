/*
 * A rival entering the trigger starts one routine that covers the whole ride. Carry takes the
 * rival from boarding to release, and LiftTrolley then brings the trolley home however Carry
 * ended. While the rival's mover is switched off, its transform is written directly each frame.
 * The rival can disappear during any wait, so its reference is tested again before it is next
 * used.
 */
#include "stages/AI_TrolleyConnectorController.h"

#include "host/core/World.h"
#include "host/physics/Collider.h"
#include "rivals/AIController.h"
#include "rivals/AIInputController.h"
#include "stages/TrolleyRide.h"

namespace snowroll {
namespace {
// A rival without a mover is accepted and left as it is.
void SwitchMover(AIController& rival, bool on) {
    if (rival._charController) rival._charController->SetEnabled(on);
}
AIInputController* NavigationOf(const AIController& rival) {
    return rival.gameObject().GetComponent<AIInputController>();
}
}  // namespace

void AI_TrolleyConnectorController::Start() {
    trolley::HasTrack("AI_TrolleyConnectorController", name(), Trolley.Get(), TrolleyTarget.Get(), PlayerTarget.Get());
}

void AI_TrolleyConnectorController::OnTriggerEnter(Collider& other) {
    GameObject& body = other.gameObject();
    if (!body.CompareTag("AI")) return;
    AIController* rival = body.GetComponent<AIController>();
    // With any part of the track missing the ride never starts, so the rival isn't frozen on a
    // lift that can't deliver it.
    if (!rival || !Trolley || !TrolleyTarget || !PlayerTarget) return;
    // One ride at a time: a second would pull the same trolley and rival both ways.
    if (IsRiding()) return;
    ride_ = StartRoutine(LiftTrolley(rival));
}

Routine AI_TrolleyConnectorController::LiftTrolley(Ref<AIController> playerController) {
    // Waiting here keeps ride_ running until the trolley is home, which is what makes IsRiding
    // turn away new entries during the return as well.
    co_await Carry(playerController);
    // 8. Return: home to local zero, by frames.
    while (Trolley && Trolley->transform().localPosition() != Vector3(0)) {
        // The loop compares positions exactly, so Slide has to land on the target itself and not
        // just near it, or the ride would never end.
        trolley::Slide(*Trolley, Vector3(0), trolley::kTrolleySpeed * Time::deltaTime());
        co_await wait::EndOfFrame();
    }
}

Routine AI_TrolleyConnectorController::Carry(Ref<AIController> playerController) {
    // 1. Board: the ball overhead, no growth or trail.
    playerController->WalkingOverSnow = false;
    playerController->MakeSnowBallLift();
    playerController->StopSnowBallGrowthAndTrail();
    co_await wait::Seconds(trolley::kBoardingTime);
    // If the rival vanished while boarding, Carry stops here and LiftTrolley still runs its return
    // loop.
    if (!playerController) co_return;

    // 2. Freeze: on the connector, standing, its own walking stopped.
    playerController->AIPosition = Position::OnConnector;
    if (AIInputController* navigation = NavigationOf(*playerController)) navigation->SetDrag(0);
    // Switched off before the travel loop, so the mover doesn't compete with the positions written
    // there.
    SwitchMover(*playerController, false);
    playerController->MakeIdle();

    // 3. Travel out, by frames, the rival riding on the trolley.
    while (Trolley && TrolleyTarget &&
           Trolley->transform().localPosition() != TrolleyTarget->transform().localPosition()) {
        // The trolley moves in its parent's space, while the rival copies its world position
        // afterwards, so the two stay together wherever the parent stands.
        trolley::Slide(*Trolley, TrolleyTarget->transform().localPosition(),
                       trolley::kTrolleySpeed * Time::deltaTime());
        playerController->transform().SetPosition(Trolley->transform().position());
        co_await wait::EndOfFrame();
        if (!playerController) co_return;
    }

    // 4.–5. Step off to the spot, by frames.
    playerController->MakeWalk();
    // If the step-off target disappears the loop ends and the rival is still landed and released,
    // not left frozen.
    while (PlayerTarget && !trolley::SteppedOff(playerController->transform(), *PlayerTarget)) {
        trolley::Step(playerController->transform(), PlayerTarget->transform().position(),
                      trolley::kStepOffSpeed * Time::deltaTime());
        co_await wait::EndOfFrame();
        if (!playerController) co_return;
    }

    // 6. Land.
    playerController->MakeIdle();
    SwitchMover(*playerController, true);
    co_await wait::EndOfFrame();
    co_await wait::EndOfFrame();
    // One check after both frames is enough, as the rival isn't touched between them.
    if (!playerController) co_return;

    // 7. Release onto the next stage.
    playerController->StartSnowBallGrowthAndTrail();
    playerController->MakeSnowBallUnLift();
    playerController->MakePlayerSpeedNormal();
    // The navigation gets its next stage while the rival still counts as on the connector; OnStage
    // is set last, once everything else is restored.
    if (AIInputController* navigation = NavigationOf(*playerController)) navigation->OnReachingToNextStage();
    playerController->AIPosition = Position::OnStage;
}

SNOWROLL_REGISTER(AI_TrolleyConnectorController,
                  {SNOWROLL_FIELD(AI_TrolleyConnectorController, Trolley),
                   SNOWROLL_FIELD(AI_TrolleyConnectorController, TrolleyTarget),
                   SNOWROLL_FIELD(AI_TrolleyConnectorController, PlayerTarget),
                   SNOWROLL_FIELD(AI_TrolleyConnectorController, Gate)},
                  {})

}  // namespace snowroll
