#pragma once
// A loading screen's spinner: turns its interface element clockwise as seen,
// 200 degrees a second.
#include "host/core/Behaviour.h"

namespace snowroll {

class LoadingVideoRotator : public Behaviour {
    SNOWROLL_BEHAVIOUR(LoadingVideoRotator)
public:
    static constexpr float kDegreesPerSecond = 200;

    void Update() override;
};

}  // namespace snowroll
