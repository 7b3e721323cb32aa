/*
 * Carries a rival over a hazard strip by answering trigger events. The first-patch trigger reports
 * entry and exit to the connector controller, which changes the rival's position state, speed,
 * ball growth and navigation; BackOnStage takes back the state, speed and growth changes made on
 * entry. Each patch trigger shrinks the ball itself, then lets the connector turn round a rival
 * that has no ball. Start must have run first, since it fills the rival references the handlers
 * use.
 */
#include "stages/hazards/AI_HazardStrip.h"

#include "host/core/Log.h"
#include "host/render/MeshRenderer.h"
#include "match/GameController.h"
#include "rivals/AIEnvironmentData.h"

namespace snowroll {

namespace {
// Type() of a behaviour, which the rival copies' Type field hides.
const std::string& ClassOf(const Behaviour& behaviour) { return behaviour.Type().name; }
}  // namespace

// A missing match controller, an unset rival and a type outside the three cases give the same
// null, so callers need one test.
AIController* RivalOfType(AI_Type type) {
    const GameController* match = GameController::Instance;
    if (!match) return nullptr;
    switch (type) {
        case AI_Type::Blue:
            return match->blueAI.Get();
        case AI_Type::Green:
            return match->greenAI.Get();
        case AI_Type::Yellow:
            return match->YellowAI.Get();
    }
    return nullptr;
}

// ---- connector controller -------------------------------------------------

void AI_HazardConnectorController::Start() {
    // The level's factor overrides the field's own value, and the patches read the result from
    // here at each toll.
    if (AIEnvironmentData::Instance)
        MitigationFactor = AIEnvironmentData::Instance->MitigationFactor;
    else
        Log::Error("{} on {}: the level has no rival tuning (AIEnvironmentData); MitigationFactor stays {}",
                   ClassOf(*this), name(), MitigationFactor);
    // A level without a rival of this colour leaves the copy with nobody to serve.
    if (AIController* rival = RivalOfType(Type)) {
        referencePlayer = rival;
        referenceInput = rival->GetComponent<AIInputController>();
        if (!referenceInput) Log::Error("{} on {}: rival {} has no navigation", ClassOf(*this), name(), rival->name());
    }
    if (!SnowPatch || SnowPatch->childCount() < 2)
        Log::Error("{} on {}: SnowPatch needs a second child to set the walking line", ClassOf(*this), name());
}

// Runs after the patch has taken its toll, so a toll that clears IsSnowBallExist turns the rival
// round on that same patch.
void AI_HazardConnectorController::TriggeringEveryPatch() {
    AIController* rival = referencePlayer.Get();
    if (!rival || rival->IsSnowBallExist) return;
    // No ball left: face back down the strip and walk off its entry end.
    if (referenceInput) referenceInput->SetStraightAngle(180);
}

void AI_HazardConnectorController::EnteringFirstPatch() {
    AIController* rival = referencePlayer.Get();
    if (!rival) return;
    rival->AIPosition = Position::OnConnector;
    rival->StopSnowBallGrowthAndTrail();
    if (kind_ == HazardKind::Lava) rival->WalkingOverSnow = true;
    if (referenceInput) referenceInput->SetStraightAngle(0);
    GameObject* line = SnowPatch ? SnowPatch->GetChild(1) : nullptr;
    // Only x changes: with the line at x = 4 and the rival at x = 1, dx is 3 and the move asked
    // for is 3 sideways.
    if (line && rival->_charController) {
        const float dx = line->transform().position().x - rival->transform().position().x;
        rival->_charController->Move(Vector3(dx, 0, 0));
    }
    rival->MakePlayerSpeedHigh(rival->Speed * 1.5f);
}

void AI_HazardConnectorController::LeavingFirstPatch() {
    AIController* rival = referencePlayer.Get();
    if (!rival) return;
    BackOnStage();
    if (referenceInput) referenceInput->OnBackToStage();
}

void AI_HazardConnectorController::LeavingLastPatch() {
    AIController* rival = referencePlayer.Get();
    // With noStageAhead the return comes before BackOnStage, so the raised speed, the stopped
    // growth and, on lava, WalkingOverSnow all stay as they were set on entry.
    if (!rival || noStageAhead) return;
    BackOnStage();
    if (referenceInput) referenceInput->OnReachingToNextStage();
}

// Callers test referencePlayer first; it is used here without a check.
void AI_HazardConnectorController::BackOnStage() {
    AIController* rival = referencePlayer.Get();
    rival->AIPosition = Position::OnStage;
    rival->MakePlayerSpeedNormal();
    if (kind_ == HazardKind::Lava) rival->WalkingOverSnow = false;
    rival->StartSnowBallGrowthAndTrail();
}

// ---- first-patch trigger --------------------------------------------------

void AI_HazardFirstPatchTrigger::Start() {
    referenceController = RivalOfType(Type);
    if (!connector()) Log::Error("{} on {}: no mainConnector is set", ClassOf(*this), name());
    if (!GetComponent<Collider>()) Log::Error("{} on {}: no volume (collider) on this object", ClassOf(*this), name());
}

void AI_HazardFirstPatchTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("AI")) return;
    if (AI_HazardConnectorController* main = connector()) main->EnteringFirstPatch();
}

void AI_HazardFirstPatchTrigger::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("AI")) return;
    AI_HazardConnectorController* main = connector();
    if (!main) return;
    if (GetDirection() == side::Rear) {
        main->LeavingFirstPatch();
    } else {
        main->LeavingLastPatch();
        // The wall goes up even when noStageAhead made LeavingLastPatch do nothing.
        MakeReturnImpossible();
    }
}

side AI_HazardFirstPatchTrigger::GetDirection() const {
    const Collider* volume = GetComponent<Collider>();
    const AIController* rival = referenceController.Get();
    // Falling back to Rear treats the exit as turning back, so the volume stays open.
    if (!volume || !rival) return side::Rear;
    return SideLeftBy(volume->bounds(), rival->transform().position());
}

void AI_HazardFirstPatchTrigger::MakeReturnImpossible() {
    if (Collider* volume = GetComponent<Collider>()) volume->SetTrigger(false);
    if (MeshRenderer* wall = GetComponent<MeshRenderer>()) wall->SetEnabled(true);
}

// ---- patch trigger --------------------------------------------------------

void AI_HazardPatchTrigger::OnTriggerEnter(Collider& other) {
    // Triggered makes the toll a one-time cost per patch; later entries return before the
    // turn-round check as well.
    if (!other.CompareTag("AI") || Triggered) return;
    AIController* rival = other.GetComponent<AIController>();
    if (!rival) {
        Log::Error("{} on {}: the body tagged AI on {} carries no rival controller", ClassOf(*this), name(),
                   other.name());
        return;
    }
    Impact(*rival);
    if (AI_HazardConnectorController* main = connector()) main->TriggeringEveryPatch();
}

void AI_HazardPatchTrigger::Impact(AIController& playerController) {
    // Without a ball the patch neither lights up nor takes a toll.
    if (!playerController.IsSnowBallExist) return;
    // Set only when there was a ball to pay with, so a patch crossed without one can still charge
    // later.
    Triggered = true;
    if (MeshRenderer* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(true);
    const float factor = connector() ? connector()->MitigationFactor : 0.5f;
    // With a factor of 0.5 the argument is 0.5 * 0.2 = 0.1.
    playerController.MakeSnowBallSmall(factor * 0.2f);
}

}  // namespace snowroll
