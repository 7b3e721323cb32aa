/*
 * OnTriggerEnter starts LiftTrolley, which awaits Carry for the part that involves the player and
 * then brings the trolley home by itself. Carry takes control away in stages, moves the player by
 * writing its position, and gives control back in its last step. Since Carry can stop after any
 * wait, LiftTrolley restores the shared input and match position when the player is gone.
 */
#include "stages/TrolleyConnectorController.h"

#include "host/core/World.h"
#include "host/physics/Collider.h"
#include "match/GameController.h"
#include "player/InputController.h"
#include "player/PlayerController.h"
#include "stages/TrolleyRide.h"

namespace snowroll {
namespace {
void SetPlayerPosition(Position position) {
    if (GameController::Instance) GameController::Instance->playerPosition = position;
}
void SwitchMover(PlayerController& player, bool on) {
    if (player._charController) player._charController->SetEnabled(on);
}
}  // namespace

void TrolleyConnectorController::Start() {
    trolley::HasTrack("TrolleyConnectorController", name(), Trolley.Get(), TrolleyTarget.Get(), PlayerTarget.Get());
}

void TrolleyConnectorController::OnTriggerEnter(Collider& other) {
    GameObject& body = other.gameObject();
    if (!body.CompareTag("Player")) return;
    PlayerController* player = body.GetComponent<PlayerController>();
    // Everything the ride needs is checked before any state changes, so an incomplete setup leaves
    // the player walking as usual.
    if (!player || !Trolley || !TrolleyTarget || !PlayerTarget) return;
    // One ride at a time: a second would pull the same trolley and player both ways.
    if (IsRiding()) return;
    // The handle covers the empty return as well as the carrying, which is what keeps IsRiding
    // true until the trolley is home.
    ride_ = StartRoutine(LiftTrolley(player));
}

Routine TrolleyConnectorController::LiftTrolley(Ref<PlayerController> playerController) {
    co_await Carry(playerController);
    // A player gone mid-ride leaves the match as it was before the ride.
    if (!playerController) {
        // Carry returns early in this case and never reaches its release step, so input would
        // otherwise stay stopped.
        if (InputController::Instance) InputController::Instance->MakeInputContinue();
        SetPlayerPosition(Position::OnStage);
    }
    // 8. Return: home to local zero, by frames.
    while (Trolley && Trolley->transform().localPosition() != Vector3(0)) {
        trolley::Slide(*Trolley, Vector3(0), trolley::kTrolleySpeed * Time::deltaTime());
        co_await wait::EndOfFrame();
    }
}

Routine TrolleyConnectorController::Carry(Ref<PlayerController> playerController) {
    InputController* input = InputController::Instance;
    // 1. Board: the ball overhead, no growth or trail, input ignored; the rivals stop chasing.
    playerController->MakeSnowBallLift();
    playerController->StopSnowBallGrowthAndTrail();
    playerController->WalkingOverSnow = false;
    SetPlayerPosition(Position::OnConnector);
    if (input) input->MakeInputStop();
    co_await wait::Seconds(trolley::kBoardingTime);
    // Each wait that is followed by work on the player needs this check, as the player can vanish
    // while the routine sleeps.
    if (!playerController) co_return;

    // 2. Freeze: the player's own walking stops.
    SwitchMover(*playerController, false);
    // The instance is fetched again after a wait instead of trusting the earlier pointer.
    if ((input = InputController::Instance)) input->SetDrag(0);
    playerController->MakeIdle();

    // 3. Travel out, by physics steps, the player riding on the trolley.
    while (Trolley && TrolleyTarget &&
           Trolley->transform().localPosition() != TrolleyTarget->transform().localPosition()) {
        // Repeated every step, so growth, trail or ball rotation switched on during the ride is
        // switched off again.
        playerController->StopSnowBallGrowthAndTrail();
        playerController->CanRotateSnowBall = false;
        // This loop wakes once per physics step, so it uses the fixed step time; the frame-paced
        // loops use frame time. Mixing them would change the speed.
        trolley::Slide(*Trolley, TrolleyTarget->transform().localPosition(),
                       trolley::kTrolleySpeed * Time::fixedDeltaTime());
        // Copied after the slide, so the player takes the trolley's new position in the same step.
        // The mover stays off until landing while positions are written directly.
        playerController->transform().SetPosition(Trolley->transform().position());
        co_await wait::NextPhysicsStep();
        if (!playerController) co_return;
    }

    // 4.–5. Step off to the spot, by frames.
    playerController->MakeWalk();
    while (PlayerTarget && !trolley::SteppedOff(playerController->transform(), *PlayerTarget)) {
        trolley::Step(playerController->transform(), PlayerTarget->transform().position(),
                      trolley::kStepOffSpeed * Time::deltaTime());
        co_await wait::EndOfFrame();
        if (!playerController) co_return;
    }

    // 6. Land.
    playerController->MakeIdle();
    SwitchMover(*playerController, true);
    // The mover is back on for two frame ends before the player regains control.
    co_await wait::EndOfFrame();
    co_await wait::EndOfFrame();
    if (!playerController) co_return;

    // 7. Release.
    if ((input = InputController::Instance)) input->MakeInputContinue();
    playerController->CanRotateSnowBall = true;
    playerController->MakePlayerSpeedNormal();
    // The pointer fetched at the start of this step is still good here, as there is no wait in
    // between.
    if (input) input->Make3D();
    playerController->StartSnowBallGrowthAndTrail();
    playerController->MakeSnowBallUnLift();
    if (Gate) Gate->SetActive(true);
    SetPlayerPosition(Position::OnStage);
}

SNOWROLL_REGISTER(TrolleyConnectorController,
                  {SNOWROLL_FIELD(TrolleyConnectorController, Trolley),
                   SNOWROLL_FIELD(TrolleyConnectorController, TrolleyTarget),
                   SNOWROLL_FIELD(TrolleyConnectorController, PlayerTarget),
                   SNOWROLL_FIELD(TrolleyConnectorController, Gate),
                   SNOWROLL_FIELD(TrolleyConnectorController, ShowAdOnThisStage)},
                  {})

}  // namespace snowroll
