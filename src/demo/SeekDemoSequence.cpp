/*
 * Plays the seek mode's events in order from one routine, at moments counted from the scene's
 * start. Awake lends the saved enemy index a value and OnDestroy takes it back; in between,
 * Sequence drives the wanderers, the automatic player and the enemies through their own
 * controllers. A reference left empty skips its part, while the timing runs on.
 */
#include "demo/SeekDemoSequence.h"

#include "host/anim/Animator.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "host/nav/NavMeshAgent.h"
#include "match/SavedKeys.h"

namespace snowroll {

void SeekDemoSequence::Awake() {
    // An index already chosen is left alone, and since `restoreIndex_` then stays false, OnDestroy
    // won't overwrite it either.
    if (saved::CurrentBigEnemyIndex.Get() != -1) return;
    saved::CurrentBigEnemyIndex.Set(bigEnemyIndex);
    restoreIndex_ = true;
}

void SeekDemoSequence::OnDestroy() {
    if (restoreIndex_) saved::CurrentBigEnemyIndex.Set(-1);
}

void SeekDemoSequence::Start() { StartRoutine(Sequence()); }

void SeekDemoSequence::Catch(GameObject& wanderer) {
    // The caught marker is found by position, so it must stay the wanderer's third child.
    if (GameObject* caught = wanderer.GetChild(2)) caught->SetActive(true);
    if (auto* agent = wanderer.GetComponent<NavMeshAgent>()) agent->isStopped = true;
    if (auto* animator = wanderer.GetComponentInChildren<Animator>(true)) animator->SetBool("Walk", false);
}

Routine SeekDemoSequence::Sequence() {
    double at = 0;
    // Turns moments on the timeline into waits from the previous one: after 0.5, a moment of 3
    // waits 2.5 seconds. A moment already past waits 0. `at` holds planned time rather than
    // measured time, so any other wait in this routine has to be added to it by hand.
    auto until = [&at](float moment) {
        const double wait = moment - at;
        at = moment;
        return wait::Seconds(wait > 0 ? wait : 0);
    };
    co_await until(startAt);
    Log::Info("SeekDemo: the wanderers, the automatic player and the big enemies set off");
    if (wanderers) wanderers->SetContinuousMovement();
    if (autoPlayer) autoPlayer->EnableAutoPlayer();
    if (enemies) enemies->EnableAllBigEnemies();

    co_await until(blinkAt);
    if (wanderers) wanderers->StartBlinking(1);

    co_await until(catchAt);
    // Stops at the last child when there are fewer wanderers than catches.
    for (int i = 0; i < catches && wanderers && i < wanderers->gameObject().childCount(); ++i) {
        Log::Info("SeekDemo: wanderer {} is caught", i);
        Catch(*wanderers->gameObject().GetChild(i));
        co_await wait::Seconds(0.7);
        // Keeps the cage on schedule: three catches from 6 bring the timeline to 8.1, leaving 0.9
        // seconds until 9.
        at += 0.7;
    }

    co_await until(cageAt);
    Log::Info("SeekDemo: the big enemies are caged");
    if (enemies) enemies->MakeAllBigEnemiesStuck();

    co_await until(finishAt);
    Log::Info("SeekDemo: everyone stops");
    if (autoPlayer) autoPlayer->MakeFinished();
    if (wanderers) wanderers->MakeFinished();

    co_await until(fadeAt);
    if (wanderers) wanderers->MakeFade();
}

SNOWROLL_REGISTER(SeekDemoSequence,
                  {SNOWROLL_FIELD(SeekDemoSequence, wanderers), SNOWROLL_FIELD(SeekDemoSequence, autoPlayer),
                   SNOWROLL_FIELD(SeekDemoSequence, enemies), SNOWROLL_FIELD(SeekDemoSequence, bigEnemyIndex),
                   SNOWROLL_FIELD(SeekDemoSequence, startAt), SNOWROLL_FIELD(SeekDemoSequence, blinkAt),
                   SNOWROLL_FIELD(SeekDemoSequence, catchAt), SNOWROLL_FIELD(SeekDemoSequence, catches),
                   SNOWROLL_FIELD(SeekDemoSequence, cageAt), SNOWROLL_FIELD(SeekDemoSequence, finishAt),
                   SNOWROLL_FIELD(SeekDemoSequence, fadeAt)},
                  {})

}  // namespace snowroll
