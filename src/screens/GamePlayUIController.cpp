#include "screens/GamePlayUIController.h"

#include "audio/Sounds.h"
#include "host/core/Log.h"
#include "match/GameController.h"
#include "match/SavedKeys.h"

namespace snowroll {

GamePlayUIController* GamePlayUIController::Instance = nullptr;

void GamePlayUIController::Awake() { Instance = this; }

void GamePlayUIController::Start() { UpdateMainValues(); }

void GamePlayUIController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GamePlayUIController::UpdateMainValues() {
    const int level =
        GameController::Instance ? GameController::Instance->CurrentlySelectedLevel() : saved::LevelNumber.Get();
    if (Text* label = LevelNumberText.Get()) label->text = "LEVEL " + std::to_string(level);
}

void GamePlayUIController::OnGameCompletion(int Cash) {
    earnedCash = Cash;
    if (Sounds::Instance) Sounds::Instance->OnGameCompletionSound();
    if (GameObject* panel = GameCompletionPanel.Get())
        panel->SetActive(true);
    else
        Log::Error("GamePlayUIController: no GameCompletionPanel to show");
}

void GamePlayUIController::OnGameFailure() {
    if (Sounds::Instance) Sounds::Instance->OnGameFailureSound();
    if (Text* message = gameFailedText.Get()) message->text = "UHHHHHHH...YOU JUST LOST ..!";
    if (GameObject* panel = GameFailurePanel.Get())
        panel->SetActive(true);
    else
        Log::Error("GamePlayUIController: no GameFailurePanel to show");
}

SNOWROLL_REGISTER(
    GamePlayUIController,
    {SNOWROLL_FIELD(GamePlayUIController, GameCompletionPanel), SNOWROLL_FIELD(GamePlayUIController, GameFailurePanel),
     SNOWROLL_FIELD(GamePlayUIController, gameFailedText), SNOWROLL_FIELD(GamePlayUIController, LevelNumberText),
     SNOWROLL_FIELD(GamePlayUIController, OppoThumbnails), SNOWROLL_FIELD(GamePlayUIController, OppoFiller)},
    {SNOWROLL_METHOD(GamePlayUIController, UpdateMainValues), SNOWROLL_METHOD(GamePlayUIController, OnGameFailure)})

}  // namespace snowroll
