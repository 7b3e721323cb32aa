/*
 * Picks the character's model in Awake and leaves the walking to SeekCharacter. EnableAutoPlayer
 * shows the detection object and starts UpdateTarget; MakeFinished halts the agent and hides that
 * object again. Instance follows the enabled state, not the object's lifetime.
 */
#include "seek/AutoPlayerController.h"

#include "host/core/Log.h"
#include "match/SavedKeys.h"

namespace snowroll {

AutoPlayerController* AutoPlayerController::Instance = nullptr;

void AutoPlayerController::Awake() {
    if (charactersList.empty()) return;
    // Saved indexes 0 to 2 show entries 1 to 3, so the list needs four entries for three enemies.
    const int chosen = saved::CurrentBigEnemyIndex.Get() + 1;
    if (chosen < 0 || chosen >= static_cast<int>(charactersList.size()) ||
        !charactersList[static_cast<size_t>(chosen)]) {
        Log::Error("AutoPlayerController on {}: no character model {} among {}", name(), chosen, charactersList.size());
        return;
    }
    GameObject& model = *charactersList[static_cast<size_t>(chosen)];
    model.SetActive(true);
    // SetWalk drives this animator, so it has to belong to the model just shown.
    animator = model.GetComponentInChildren<Animator>(true);
}

void AutoPlayerController::OnEnable() { Instance = this; }

void AutoPlayerController::OnDisable() {
    if (Instance == this) Instance = nullptr;
}

void AutoPlayerController::EnableAutoPlayer() {
    Show(DetectionObject, true);
    // UpdateTarget ends at its first check unless the game mode is Play, so Play has to be set by
    // then.
    StartRoutine(UpdateTarget());
}

void AutoPlayerController::MakeFinished() {
    MakeStatic();
    Show(DetectionObject, false);
}

SNOWROLL_REGISTER(AutoPlayerController,
                  {SNOWROLL_FIELD(AutoPlayerController, agent), SNOWROLL_FIELD(AutoPlayerController, animator),
                   SNOWROLL_FIELD(AutoPlayerController, footPrintController),
                   SNOWROLL_FIELD(AutoPlayerController, SkinHolders), SNOWROLL_FIELD(AutoPlayerController, Cage),
                   SNOWROLL_FIELD(AutoPlayerController, DetectionObject),
                   SNOWROLL_FIELD(AutoPlayerController, charactersList)},
                  {SNOWROLL_METHOD(AutoPlayerController, EnableAutoPlayer),
                   SNOWROLL_METHOD(AutoPlayerController, MakeStatic),
                   SNOWROLL_METHOD(AutoPlayerController, MakeFinished)})

}  // namespace snowroll
