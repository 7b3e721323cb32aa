#pragma once
// A marker that keeps sliding forward: 3 units along world z at 3 units a
// second, a unit above where it was placed, then back to its start.
#include "host/core/Behaviour.h"

namespace snowroll {

class DirectionController : public Behaviour {
    SNOWROLL_BEHAVIOUR(DirectionController)
public:
    Vector3 StartingPos{0, 0, 0};
    Vector3 FinalPos{0, 0, 0};

    void Start() override;
    void Update() override;
};

}  // namespace snowroll
