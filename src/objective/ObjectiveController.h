#pragma once
// The catch objective of a catching match: counts catches and ends the match
// through the match controller, as a completion once the total is caught or
// by the time-out rule. Scene bindings run its operations.
#include "host/core/Behaviour.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

class ObjectiveController : public Behaviour {
    SNOWROLL_BEHAVIOUR(ObjectiveController)
public:
    static ObjectiveController* Instance;

    int TotalCatches = 0;
    int CurrentCatches = 0;
    int CatchesToWin = 0;

    // One more catch; the match completes when the count reaches the total
    // exactly, so a count already past it never completes.
    void OnCaught();
    void OnFind();
    void OnReleased();
    bool HasCaughtEnough() const;
    // The player's own agent was caught: it counts, and the match fails.
    void OnMainAgentCaught();
    // Fails with no catch (or a count released below zero) or with half of the
    // total or fewer, else completes.
    void OnTimeOut();

    // The time-out rule on its own: true when the match fails.
    static bool TimeOutFails(int totalCatches, int currentCatches);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace snowroll
