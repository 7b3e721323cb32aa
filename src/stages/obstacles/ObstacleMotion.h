#pragma once
// How obstacles look alive: a grinder's rollers turn, a hammer's arm swings.
// Both move only their own object, from the rotation it had before its first
// frame; what an obstacle does to racers is its trigger's business.
#include "host/core/Behaviour.h"

namespace snowroll {

// Turns steadily about a local axis.
class SpinMotion : public Behaviour {
    SNOWROLL_BEHAVIOUR(SpinMotion)
public:
    Vector3 axis{1, 0, 0};
    float degreesPerSecond = 180;

    void Start() override;
    void Update() override;

private:
    Quaternion rest_{1, 0, 0, 0};
    float turned_ = 0;
};

// Swings to and fro about a local axis: `centre` ± `amplitude` degrees, one
// full swing every `period` seconds.
class SwingMotion : public Behaviour {
    SNOWROLL_BEHAVIOUR(SwingMotion)
public:
    Vector3 axis{0, 0, 1};
    float centre = 0;
    float amplitude = 45;
    float period = 1.6f;

    void Start() override;
    void Update() override;

private:
    Quaternion rest_{1, 0, 0, 0};
    float time_ = 0;
};

}  // namespace snowroll
