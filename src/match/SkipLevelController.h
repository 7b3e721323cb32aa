#pragma once
// A button's handler that skips the current level: the next level is stored
// (past the last one, a random earlier one), the screen fades out over 0.3 s
// and "GamePlay" reloads through the scene loader.
#include "host/core/Behaviour.h"
#include "host/ui/Image.h"

namespace snowroll {

class SkipLevelController : public Behaviour {
    SNOWROLL_BEHAVIOUR(SkipLevelController)
public:
    static constexpr float kFadeSeconds = 0.3f;

    Ref<Image> fadeImage;

    void OnSkipLevel();

private:
    Routine SkipLevel();
};

}  // namespace snowroll
