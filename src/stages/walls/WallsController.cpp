/*
 * Sets up a pane in Start, scaling its amount, colouring the solid and the broken glass and
 * writing its sign, then lets the first trigger contact break it and change the racer's ball.
 * Missing scene objects are logged and stepped over, so the rest of the pane still works. Breaking
 * switches the trigger off, which is what makes a pane act once.
 */
#include "stages/walls/WallsController.h"

#include "host/core/Log.h"
#include "host/render/MeshRenderer.h"
#include "player/PlayerController.h"
#include "rivals/AIController.h"
#include "stages/RacerByRoot.h"

namespace snowroll {

// Factor is converted in place, so running this twice would scale it twice: 10 to 4, then to 1.6.
void ArithmeticWall::Start() {
    // Single precision, division first: an authored 10 is 4, an authored 2.5 is 1.
    Factor = Factor / 10.0f * 4.0f;
    SetColor();
    SetText();
}

const Material& ArithmeticWall::ModeMaterial() const {
    const bool gives = Type == CalculationMode::Addition || Type == CalculationMode::Multiplication;
    return gives ? BlueMat : RedMat;
}

void ArithmeticWall::SetColor() {
    const Material& look = ModeMaterial();
    if (MeshRenderer* pane = SolidGlass ? SolidGlass->GetComponent<MeshRenderer>() : nullptr)
        pane->material = look;
    else
        Log::Error("WallsController on {}: SolidGlass has no mesh renderer to colour", name());
    if (!BrokenGlass) {
        Log::Error("WallsController on {}: no BrokenGlass to colour", name());
        return;
    }
    for (int i = 0; i < BrokenGlass->childCount(); ++i) {
        MeshRenderer* shard = BrokenGlass->GetChild(i)->GetComponent<MeshRenderer>();
        if (!shard) {
            Log::Error("WallsController on {}: shard {} of BrokenGlass has no mesh renderer", name(), i);
            continue;
        }
        shard->material = look;
        // The shards glow in the pane's colour, which the solid pane leaves to its material.
        shard->material.SetColor("_EmissionColor", look.GetColor("_EmissionColor"));
    }
}

void ArithmeticWall::SetText() {
    if (!Text) {
        Log::Error("WallsController on {}: no Text label", name());
        return;
    }
    if (Type == CalculationMode::Addition) Text->text = "+";
    if (Type == CalculationMode::Subtraction) Text->text = "-";
}

void ArithmeticWall::OnTriggerEnter(Collider& other) {
    // The glass breaks before the body is identified, so a body that is no racer shatters it too
    // and changes no ball.
    BreakGlass();
    const RacerHit racer = RacerByRoot(other);
    if (Type == CalculationMode::Addition) {
        if (racer.player) racer.player->SetSnowBallSizeOnAddition(Factor);
        if (racer.rival) racer.rival->SetSnowBallSizeOnAddition(Factor);
    } else if (Type == CalculationMode::Subtraction) {
        if (racer.player) racer.player->SetSnowBallSizeOnSubtraction(Factor);
        if (racer.rival) racer.rival->SetSnowBallSizeOnSubtraction(Factor);
    }
}

void ArithmeticWall::BreakGlass() {
    Shatter();
    // Calls Shatter on the neighbour, not BreakGlass: two walls naming each other as SideWall
    // would otherwise call back and forth without end.
    if (ArithmeticWall* side = SideWall.Get()) side->Shatter();
}

void ArithmeticWall::Shatter() {
    // The trigger goes off on both panes, so the neighbour no longer answers a body either. Each
    // step sets a fixed state, so shattering twice changes nothing more.
    if (Collider* trigger = GetComponent<Collider>()) trigger->SetEnabled(false);
    if (SolidGlass) SolidGlass->SetActive(false);
    if (BrokenGlass) BrokenGlass->SetActive(true);
    if (Text) Text->gameObject().SetActive(false);
}

SNOWROLL_REGISTER(WallsController,
                  {SNOWROLL_FIELD(ArithmeticWall, Type), SNOWROLL_FIELD(WallsController, Factor),
                   SNOWROLL_FIELD(WallsController, RedMat), SNOWROLL_FIELD(WallsController, BlueMat),
                   SNOWROLL_FIELD(WallsController, Text), SNOWROLL_FIELD(WallsController, BrokenGlass),
                   SNOWROLL_FIELD(WallsController, SolidGlass), SNOWROLL_FIELD(WallsController, SideWall)},
                  {})

}  // namespace snowroll
