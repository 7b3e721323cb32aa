#pragma once
// A glass pane across the track that changes the ball of the racer running
// through it: an addition pane (blue) grows it by `Factor`, a subtraction
// pane (red) shrinks it. The first body in shatters the pane and its
// `SideWall`, so of a pair side by side only the first racer's choice counts
// and everyone behind runs through broken glass. Multiplication (blue) and
// division (red) panes colour and shatter alike but change no ball and keep
// their label's authored text.
//
// The pane's object carries the trigger volume (its first collider); the
// label's object, `SolidGlass` and `BrokenGlass` (whose direct children are
// the shards, each with a mesh renderer) are scene data.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/physics/Collider.h"
#include "host/render/Material.h"
#include "host/ui/TextMesh.h"

namespace snowroll {

enum class CalculationMode { Addition = 0, Subtraction = 1, Multiplication = 2, Division = 3 };

class WallsController;

// The pane's fields and behaviour. `Type` is hidden in C++ by every
// behaviour's Type(), so code reaches the field through this class.
class ArithmeticWall : public Behaviour {
public:
    CalculationMode Type = CalculationMode::Addition;
    // The authored amount; from the first frame on, the size change itself (÷ 10 × 4).
    float Factor = 0;
    Material RedMat;
    Material BlueMat;
    Ref<TextMesh> Text;
    Ref<GameObject> BrokenGlass;
    Ref<GameObject> SolidGlass;
    // Shatters with this pane; its own SideWall is not followed.
    Ref<WallsController> SideWall;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void SetColor();
    void SetText();
    void BreakGlass();
    // Trigger off, solid pane and label hidden, shards shown.
    void Shatter();
    const Material& ModeMaterial() const;
};

class WallsController final : public ArithmeticWall {
    SNOWROLL_BEHAVIOUR(WallsController)
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::CalculationMode, Addition, Subtraction, Multiplication, Division)
