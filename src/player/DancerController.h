#pragma once
// A decorative dancer: before the first frame it tells its animator which
// dance to show through the integer parameter "DanceNumber".
#include "host/anim/Animator.h"
#include "host/core/Behaviour.h"

namespace snowroll {

class DancerController : public Behaviour {
    SNOWROLL_BEHAVIOUR(DancerController)
public:
    Ref<Animator> animator;
    int DanceNumber = 0;

    void Start() override;
};

// The animator a character model was built with; nothing reads it.
class CharacterSpecs : public Behaviour {
    SNOWROLL_BEHAVIOUR(CharacterSpecs)
public:
    Ref<Animator> _animator;
};

// Marks a ball model; it holds nothing and does nothing.
class SnowBallController : public Behaviour {
    SNOWROLL_BEHAVIOUR(SnowBallController)
};

}  // namespace snowroll
