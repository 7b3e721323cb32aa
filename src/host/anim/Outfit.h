#pragma once
// How the renderer dresses and stands the character drawn for the Animator
// (or clip player) on the same object: the outfit's colour, and where the
// feet are from the object's origin, in its own space (a racer whose mover
// keeps its capsule a little above the ground has its feet that much lower).
#include "host/core/Behaviour.h"

namespace snowroll {

class Outfit : public Behaviour {
    SNOWROLL_BEHAVIOUR(Outfit)
public:
    Color color{0.92f, 0.22f, 0.3f, 1};
    Vector3 footOffset{0, 0, 0};
};

}  // namespace snowroll
