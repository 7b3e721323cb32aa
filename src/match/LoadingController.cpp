/*
 * Fills the loading bar in uneven jumps driven by elapsed time, then has the scene loader open the
 * game.
 */
#include "match/LoadingController.h"

#include "host/core/Log.h"
#include "host/core/Math.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "match/SceneController.h"

namespace snowroll {

void LoadingController::Start() {
    if (!LoadingBar) Log::Error("LoadingController on {}: no LoadingBar; the screen waits without one", name());
    StartRoutine(fillBar());
}

Routine LoadingController::fillBar() {
    float t = 0;
    float nextJump = kFirstJump;
    // Kept here as well, so a screen without its bar still waits its 5 s.
    float fill = 0;
    while (fill < 1) {
        co_await wait::EndOfFrame();
        t += Time::deltaTime();
        if (t > nextJump) {
            // The share comes from total elapsed time, not from the step. A jump at 1.02 s shows
            // 0.204; if 2.5 s is drawn, the next comes just after 3.52 s at about 0.70. The first
            // jump at or past 5 s clamps to 1 and ends the loop.
            fill = math::Clamp01(t / kFillSeconds);
            if (Image* bar = LoadingBar.Get()) bar->SetFillAmount(fill);
            nextJump = t + Random::Range(kMinStep, kMaxStep);
        }
    }
    Log::Info("Loading Scene");
    SceneController::Load("GamePlay");
}

SNOWROLL_REGISTER(LoadingController, {SNOWROLL_FIELD(LoadingController, LoadingBar)}, {})

}  // namespace snowroll
