/*
 * Rewrites two labels every frame from the objective's catch counts and the timer's total, so the
 * board keeps no numbers of its own.
 */
#include "demo/CatchDemoBoard.h"

#include <fmt/format.h>

#include "host/ui/Text.h"
#include "objective/ObjectiveController.h"
#include "objective/TimerController.h"

namespace snowroll {

SNOWROLL_REGISTER(CatchDemoBoard, {SNOWROLL_FIELD(CatchDemoBoard, catches), SNOWROLL_FIELD(CatchDemoBoard, time)}, {})

void CatchDemoBoard::Update() {
    // Each label is handled apart: without its controller or its text it is left as it was.
    if (const ObjectiveController* o = ObjectiveController::Instance; o && catches)
        catches->text = fmt::format("CAUGHT {} / {}{}", o->CurrentCatches, o->TotalCatches,
                                    o->HasCaughtEnough() ? "  ENOUGH!" : "");
    if (const TimerController* bank = TimerController::Instance; bank && time)
        time->text = fmt::format("TIME {} s", bank->TotalTime);
}

}  // namespace snowroll
