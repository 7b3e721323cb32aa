/*
 * Runs the blink as a coroutine that a trigger entry starts; isBlinking is the flag the two share,
 * so an entry during a blink starts nothing.
 */
#include "stages/WalkthroughController.h"

namespace snowroll {
namespace {
constexpr double kBlinkStep = 0.25;
}  // namespace

void WalkthroughController::OnTriggerEnter(Collider&) {
    if (!isBlinking) StartRoutine(Blinking());
}

Routine WalkthroughController::Blinking() {
    isBlinking = true;
    auto show = [this](bool shown) {
        if (GameObject* blinker = Blinker.Get()) blinker->SetActive(shown);
    };
    for (int shown = 0; shown < 3; ++shown) {
        show(true);
        co_await wait::Seconds(kBlinkStep);
        // Leaving here skips the wait after the third showing, which makes five waits of 0.25 s.
        if (shown == 2) break;
        show(false);
        co_await wait::Seconds(kBlinkStep);
    }
    show(false);
    isBlinking = false;
}

SNOWROLL_REGISTER(WalkthroughController,
                  {SNOWROLL_FIELD(WalkthroughController, Blinker), SNOWROLL_FIELD(WalkthroughController, isBlinking)},
                  {})

}  // namespace snowroll
