/*
 * Moves the player through a hazard strip in answer to trigger events. Entering the strip's volume
 * makes the connector controller switch the input to 2D, raise the speed and stop ball growth;
 * leaving it by either end runs BackOnStage to reverse that. In between, the patch triggers charge
 * the ball and block or free forward walking through the connector. The connector and the
 * first-patch trigger both fetch the player from the match controller in Start, so it has to be
 * set there by then.
 */
#include "stages/hazards/HazardStrip.h"

#include "audio/Sounds.h"
#include "host/core/Log.h"
#include "host/render/MeshRenderer.h"
#include "match/GameController.h"
#include "player/InputController.h"
#include "rivals/AIEnvironmentData.h"

namespace snowroll {

const char* HazardKindName(HazardKind kind) {
    switch (kind) {
        case HazardKind::Lava:
            return "lava";
        case HazardKind::Water:
            return "water";
        case HazardKind::Stairs:
            return "stair";
    }
    return "hazard";
}

namespace {
PlayerController* MatchPlayer() {
    return GameController::Instance ? GameController::Instance->playerController.Get() : nullptr;
}
}  // namespace

// ---- connector controller -------------------------------------------------

void HazardConnectorController::Start() {
    referencePlayer = MatchPlayer();
    if (!referencePlayer)
        Log::Error("{} on {}: no player to serve (no match controller or player)", Type().name, name());
    // One level-wide number sets the toll for the player's patches and the rivals' alike,
    // replacing the field's own value.
    if (AIEnvironmentData::Instance)
        MitigationFactor = AIEnvironmentData::Instance->MitigationFactor;
    else
        Log::Error("{} on {}: the level has no rival tuning (AIEnvironmentData); MitigationFactor stays {}",
                   Type().name, name(), MitigationFactor);
    if (!SnowPatch || SnowPatch->childCount() < 2)
        Log::Error("{} on {}: SnowPatch needs a second child to set the walking line", Type().name, name());
}

// The patch calls this after Impact, so IsSnowBallExist already reflects the toll just taken.
void HazardConnectorController::TriggeringEveryPatch() {
    PlayerController* player = referencePlayer.Get();
    if (!player || player->IsSnowBallExist) return;
    // Without a ball the player may only back off the strip.
    if (InputController* input = InputController::Instance) {
        input->SetDrag(0);
        input->canMoveForward = false;
    }
}

// Called when the player leaves a patch whose Triggered is still false. It lifts the block without
// asking about player or ball, so it changes nothing when no block was set.
void HazardConnectorController::UnTriggeringEveryPatch() {
    if (InputController* input = InputController::Instance) input->canMoveForward = true;
}

void HazardConnectorController::EnteringFirstPatch() {
    PlayerController* player = referencePlayer.Get();
    if (!player) return;
    if (GameController::Instance) GameController::Instance->playerPosition = Position::OnConnector;
    player->StopSnowBallGrowthAndTrail();
    if (kind_ == HazardKind::Lava) player->WalkingOverSnow = true;
    if (InputController::Instance) InputController::Instance->Make2D();
    // Step sideways onto the strip's walking line.
    GameObject* line = SnowPatch ? SnowPatch->GetChild(1) : nullptr;
    // A shift along x alone: a line at x = 2 and a player at x = 5 give dx = -3.
    if (line && player->_charController) {
        const float dx = line->transform().position().x - player->transform().position().x;
        player->_charController->Move(Vector3(dx, 0, 0));
    }
    // A Speed of 4 gives 6 on the strip; BackOnStage ends it through MakePlayerSpeedNormal.
    player->MakePlayerSpeedHigh(player->Speed * 1.5f);
}

// Both ends restore the player the same way; what sets a crossing apart is the wall the
// first-patch trigger raises afterwards.
void HazardConnectorController::LeavingFirstPatch() { BackOnStage(); }

void HazardConnectorController::LeavingLastPatch() { BackOnStage(); }

void HazardConnectorController::BackOnStage() {
    PlayerController* player = referencePlayer.Get();
    if (!player) return;
    if (GameController::Instance) GameController::Instance->playerPosition = Position::OnStage;
    player->MakePlayerSpeedNormal();
    if (kind_ == HazardKind::Lava) player->WalkingOverSnow = false;
    if (InputController::Instance) InputController::Instance->Make3D();
    player->StartSnowBallGrowthAndTrail();
}

// ---- first-patch trigger --------------------------------------------------

void HazardFirstPatchTrigger::Start() {
    referenceController = MatchPlayer();
    if (!connector()) Log::Error("{} on {}: no mainConnector is set", Type().name, name());
    if (!GetComponent<Collider>()) Log::Error("{} on {}: no volume (collider) on this object", Type().name, name());
}

void HazardFirstPatchTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (HazardConnectorController* main = connector()) main->EnteringFirstPatch();
}

void HazardFirstPatchTrigger::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    HazardConnectorController* main = connector();
    if (!main) return;
    if (GetDirection() == side::Rear) {
        main->LeavingFirstPatch();
    } else {
        main->LeavingLastPatch();
        MakeReturnImpossible();
    }
}

side HazardFirstPatchTrigger::GetDirection() const {
    const Collider* volume = GetComponent<Collider>();
    const PlayerController* player = referenceController.Get();
    // A missing volume or player counts as turning back, so no wall is raised.
    if (!volume || !player) return side::Rear;
    return SideLeftBy(volume->bounds(), player->transform().position());
}

void HazardFirstPatchTrigger::MakeReturnImpossible() {
    if (Collider* volume = GetComponent<Collider>()) volume->SetTrigger(false);
    if (MeshRenderer* wall = GetComponent<MeshRenderer>()) wall->SetEnabled(true);
}

// ---- patch trigger --------------------------------------------------------

void HazardPatchTrigger::OnTriggerEnter(Collider& other) {
    // A paid patch returns here, so stepping on it again brings no toll, no block and no sound.
    if (!other.CompareTag("Player") || Triggered) return;
    PlayerController* player = other.GetComponent<PlayerController>();
    if (!player) {
        Log::Error("{} on {}: the body tagged Player on {} carries no player controller", Type().name, name(),
                   other.name());
        return;
    }
    Impact(*player);
    if (HazardConnectorController* main = connector()) main->TriggeringEveryPatch();
    if (Sounds::Instance) Sounds::Instance->OnTriggerSound();
}

void HazardPatchTrigger::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player") || Triggered) return;
    if (HazardConnectorController* main = connector()) main->UnTriggeringEveryPatch();
}

void HazardPatchTrigger::Impact(PlayerController& playerController) {
    // Shown before the ball test, so a patch lights up for a player without a ball too, unlike a
    // rival's patch.
    ShowMesh();
    if (!playerController.IsSnowBallExist) return;
    Triggered = true;
    // Paying the second-to-last patch pays the last one too.
    const GameObject* row = gameObject().parent();
    // In a row of 10 tiles, paying at index 8 marks index 9 as paid. The count test keeps
    // childCount() - 2 from going below zero in a row of one.
    if (row && row->childCount() >= 2 && gameObject().GetSiblingIndex() == row->childCount() - 2) {
        if (HazardPatchTrigger* last = row->GetChild(row->childCount() - 1)->GetComponent<HazardPatchTrigger>())
            last->MarkPaid();
    }
    // Without a connector the fallback is 0.5, which passes 0.5 * 0.2 = 0.1 to the ball.
    const float factor = connector() ? connector()->MitigationFactor : 0.5f;
    playerController.MakeSnowBallSmall(factor * 0.2f);
}

// With Triggered set here, a later entry on the last tile is ignored and takes no toll of its own.
void HazardPatchTrigger::MarkPaid() {
    Triggered = true;
    ShowMesh();
}

void HazardPatchTrigger::ShowMesh() {
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(true);
}

}  // namespace snowroll
