/*
 * Runs the skip as one routine whose order matters: the stored level moves on first, then the fade
 * is started and waited for, and the reload comes last.
 */
#include "match/SkipLevelController.h"

#include "host/core/Log.h"
#include "host/tween/Tween.h"
#include "match/GameController.h"
#include "match/SceneController.h"

namespace snowroll {

void SkipLevelController::OnSkipLevel() { StartRoutine(SkipLevel()); }

Routine SkipLevelController::SkipLevel() {
    // Without a match controller the routine goes on and reloads the same level.
    if (GameController* game = GameController::Instance)
        game->SetCurrentlySelectedLevel(game->CurrentlySelectedLevel() + 1);
    else
        Log::Error("SkipLevelController on {}: no GameController; the level stays", name());
    if (Image* fade = fadeImage.Get()) {
        fade->SetEnabled(true);
        Tweens::Fade(*fade, 1, kFadeSeconds);
    } else {
        Log::Error("SkipLevelController on {}: no fadeImage; the level is skipped without the fade", name());
    }
    // Starting the fade does not hold the routine, so this wait of equal length does.
    co_await wait::Seconds(kFadeSeconds);
    SceneController::Load("GamePlay");
}

SNOWROLL_REGISTER(SkipLevelController, {SNOWROLL_FIELD(SkipLevelController, fadeImage)},
                  {SNOWROLL_METHOD(SkipLevelController, OnSkipLevel)})

}  // namespace snowroll
