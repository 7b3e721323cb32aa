#pragma once
// The time bank of a catching match, in seconds. Time pickups and the
// resume offer's rewarded video add to it. Nothing counts it down: the
// counter routine ends after a frame without doing anything visible, and
// whoever wants a countdown calls the objective's time-out itself.
#include "host/core/Behaviour.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

class TimerController : public Behaviour {
    SNOWROLL_BEHAVIOUR(TimerController)
public:
    static TimerController* Instance;

    int TotalTime = 0;

    void StartTimer();
    void StopTimer();
    void AddTime(int seconds);
    // The rewarded video of the resume offer played to its end.
    void ResumingAfterWatchingAd();

    bool IsCounting() const { return IsRunning(counter_); }

    void Awake() override;
    void OnDestroy() override;

private:
    Routine TimeCounter();

    RoutineHandle counter_;
};

}  // namespace snowroll
