/*
 * Keeps the catch count and turns it into one of two endings, Complete or Fail, which both fetch
 * the match controller through one checked lookup. Catches are tested as they come in, while the
 * time-out rule looks at the count only when OnTimeOut is called. The counts are public and
 * registered as fields, so a scene can set them.
 */
#include "objective/ObjectiveController.h"

#include "host/core/Log.h"
#include "match/GameController.h"

namespace snowroll {

ObjectiveController* ObjectiveController::Instance = nullptr;

namespace {

// Logs and returns null when there is no controller; both callers then do nothing.
GameController* MatchController(const ObjectiveController& objective) {
    if (!GameController::Instance)
        Log::Error("ObjectiveController on {}: no match controller, the match does not end", objective.name());
    return GameController::Instance;
}

void Complete(const ObjectiveController& objective) {
    if (GameController* match = MatchController(objective)) match->GameCompleted();
}

// The failure is a timed routine of the match controller, so it outlives the objective.
void Fail(const ObjectiveController& objective, int delay) {
    if (GameController* match = MatchController(objective)) match->StartRoutine(match->GameFailed(delay));
}

}  // namespace

void ObjectiveController::Awake() { Instance = this; }

// The check keeps a newer objective registered if its Awake ran before this one was destroyed.
void ObjectiveController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ObjectiveController::OnCaught() {
    ++CurrentCatches;
    if (CurrentCatches == TotalCatches) Complete(*this);
}

void ObjectiveController::OnFind() { OnCaught(); }

void ObjectiveController::OnReleased() { --CurrentCatches; }

// A plain query: CatchesToWin is separate from TotalCatches and ends no match here.
bool ObjectiveController::HasCaughtEnough() const { return CurrentCatches >= CatchesToWin; }

void ObjectiveController::OnMainAgentCaught() {
    // Counted directly and not through OnCaught, so reaching the total with this catch cannot
    // complete the match that is about to fail.
    ++CurrentCatches;
    Fail(*this, 1);
}

// The first test also keeps zero out of the division, which is in whole numbers: 2 of 5 gives 5 /
// 2 = 2 and fails, 3 of 5 gives 1 and passes.
bool ObjectiveController::TimeOutFails(int totalCatches, int currentCatches) {
    return currentCatches <= 0 || totalCatches / currentCatches >= 2;
}

void ObjectiveController::OnTimeOut() {
    if (TimeOutFails(TotalCatches, CurrentCatches))
        Fail(*this, 0);
    else
        Complete(*this);
}

SNOWROLL_REGISTER(ObjectiveController,
                  {SNOWROLL_FIELD(ObjectiveController, TotalCatches),
                   SNOWROLL_FIELD(ObjectiveController, CurrentCatches),
                   SNOWROLL_FIELD(ObjectiveController, CatchesToWin)},
                  {SNOWROLL_METHOD(ObjectiveController, OnCaught), SNOWROLL_METHOD(ObjectiveController, OnFind),
                   SNOWROLL_METHOD(ObjectiveController, OnReleased),
                   SNOWROLL_METHOD(ObjectiveController, OnMainAgentCaught),
                   SNOWROLL_METHOD(ObjectiveController, OnTimeOut)})

}  // namespace snowroll
