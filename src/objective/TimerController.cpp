/*
 * Holds a running total that other code reads and adds to, with a counter routine that can be
 * started and stopped beside it without changing the total.
 */
#include "objective/TimerController.h"

namespace snowroll {

TimerController* TimerController::Instance = nullptr;

void TimerController::Awake() { Instance = this; }

void TimerController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Waits one frame and ends: it neither counts the bank down nor times out.
Routine TimerController::TimeCounter() { co_await wait::NextFrame(); }

void TimerController::StartTimer() { counter_ = StartRoutine(TimeCounter()); }

// Stops every routine on this component, not just the one in counter_.
void TimerController::StopTimer() { StopAllRoutines(); }

// The sum has no limits: negative seconds take time away.
void TimerController::AddTime(int seconds) { TotalTime += seconds; }

void TimerController::ResumingAfterWatchingAd() {
    TotalTime += 10;
    StartTimer();
}

SNOWROLL_REGISTER(TimerController, {SNOWROLL_FIELD(TimerController, TotalTime)},
                  {SNOWROLL_METHOD(TimerController, StartTimer), SNOWROLL_METHOD(TimerController, StopTimer),
                   SNOWROLL_METHOD(TimerController, AddTime),
                   SNOWROLL_METHOD(TimerController, ResumingAfterWatchingAd)})

}  // namespace snowroll
