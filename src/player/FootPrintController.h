#pragma once
// Stained footprints behind a walking character. Emit() starts a stain: while
// it lasts, every time the character has covered more than markingDistance a
// mark is taken from the shared pool and laid flat at the next foot, right
// first; each mark gets the stain's opacity, which wears off at 0.5 a second,
// so a stain leaves marks for 2 s, each fainter than the last.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

enum class Foot { Right = 0, Left = 1 };

class FootPrintController : public Behaviour {
    SNOWROLL_BEHAVIOUR(FootPrintController)
public:
    float markingDistance = 1;

private:
    Foot lastFoot = Foot::Right;
    Vector3 LastMarkPosition{0, 0, 0};

public:
    Ref<GameObject> LeftPos;
    Ref<GameObject> RightPos;

private:
    bool emit = false;
    float fadeVal = 1;

public:
    Color currentStainColor{0.25f, 0.22f, 0.3f, 1};

    void Update() override;
    void Emit();
    // A walking racer keeps its feet stained: a new stain once the last is used up.
    void KeepLaying() {
        if (!emit) Emit();
    }

    bool isEmitting() const { return emit; }
    float nextMarkOpacity() const { return fadeVal; }

private:
    // Lays a mark of `foot` at `place`; false when that foot's pool is empty.
    bool Mark(Foot foot, const GameObject* place);
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::Foot, Right, Left)
