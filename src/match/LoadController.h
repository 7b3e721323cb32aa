#pragma once
// The first scene's timed start-up: after 3 s it reads "DemoGlobalMap" in the
// background with activation held back, lets it open once it has been read
// (progress 0.9) and ends when the switch is done.
#include "host/core/Behaviour.h"

namespace snowroll {

class LoadController : public Behaviour {
    SNOWROLL_BEHAVIOUR(LoadController)
public:
    static constexpr float kStartUpSeconds = 3;

    void Start() override;

private:
    Routine StartUp();
};

}  // namespace snowroll
