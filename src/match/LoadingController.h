#pragma once
// The loading screen's bar: it stands still, then jumps to the elapsed share
// of 5 s at random moments (the first just after 1 s, each next one 0.1 to 3 s
// later), and once full asks the scene loader for "GamePlay". The screen
// therefore always lasts at least 5 s.
#include "host/core/Behaviour.h"
#include "host/ui/Image.h"

namespace snowroll {

class LoadingController : public Behaviour {
    SNOWROLL_BEHAVIOUR(LoadingController)
public:
    static constexpr float kFillSeconds = 5;
    static constexpr float kFirstJump = 1;
    static constexpr float kMinStep = 0.1f;
    static constexpr float kMaxStep = 3;

    Ref<Image> LoadingBar;

    void Start() override;

private:
    Routine fillBar();
};

}  // namespace snowroll
