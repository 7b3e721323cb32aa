#pragma once
// The cart of the SpikeDemo scene: drives straight ahead along its own z at
// `speed` and stops for good once any of its wheel colliders is switched off
// (a burst tyre). Each wheel's mesh, on the wheel's own object, is kept as
// wide as the wheel's radius, so a burst tyre is seen to shrink.
#include "host/core/Behaviour.h"

namespace snowroll {

class SpikeCart : public Behaviour {
    SNOWROLL_BEHAVIOUR(SpikeCart)
public:
    float speed = 3;

    void FixedUpdate() override;

private:
    bool stopped_ = false;
};

}  // namespace snowroll
