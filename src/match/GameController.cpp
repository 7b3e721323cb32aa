/*
 * Runs a match from loading its level to reporting the result. Start opens the saved level's scene
 * on top of the current one and names the racers, SettingEnemiesAccordingly fits the rivals to the
 * level's tuning, and OnGameStart hands over control and switches GameMode to Play. GameCompleted
 * and GameFailed each tell the gameplay interface the outcome and put GameMode back to Pause. The
 * chosen level, the meter and the skin indexes pass straight through to the preference store, so
 * they outlast this object.
 */
#include "match/GameController.h"

#include <climits>
#include <cmath>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/render/TrailRenderer.h"
#include "host/scene/SceneManager.h"
#include "host/text/Utf8.h"
#include "host/ui/InputField.h"
#include "host/ui/TextMesh.h"
#include "match/SavedKeys.h"
#include "match/SceneController.h"
#include "player/InputController.h"
#include "player/PlayerController.h"
#include "rivals/AIController.h"
#include "rivals/AIEnvironmentData.h"
#include "rivals/AIInputController.h"
#include "screens/GamePlayUIController.h"
#include "services/AdsManager.h"

namespace snowroll {
namespace {

constexpr const char* kDefaultPlayerName = "Player";

// Level number × 100 × (1 + multiplier), truncated toward zero; computed in
// double so that 7 × 100 × 1.3 gives 910, and kept within an int.
int LevelReward(int level, float multiplier) {
    const double reward = (static_cast<double>(multiplier) + 1.0) * (static_cast<double>(level) * 100.0);
    // NaN is tested first because it fails both comparisons below and would reach the cast. The
    // limits come before the cast too, since converting an out-of-range double to int is
    // undefined.
    if (std::isnan(reward)) return 0;
    if (reward >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (reward <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(reward);
}

// The rivals in the order the match start and the naming visit them.
std::vector<AIController*> RivalsBlueGreenYellow(const GameController& game) {
    // Unset references are skipped, so the list holds zero to three rivals and its pointers need
    // no further null test.
    std::vector<AIController*> rivals;
    for (const Ref<AIController>* rival : {&game.blueAI, &game.greenAI, &game.YellowAI})
        if (AIController* r = rival->Get()) rivals.push_back(r);
    return rivals;
}

// Changes X alone, so a racer keeps its height and its place along the track.
void PlaceAcross(Transform& racer, float x) {
    Vector3 p = racer.position();
    p.x = x;
    racer.SetPosition(p);
}

// A template because the player and the rivals are separate classes that each carry a
// trailRenderer. Call it after moving the racer, or the trail still holds points from the old
// place.
template <typename Racer>
void ClearTrail(Racer& racer) {
    if (TrailRenderer* trail = racer.trailRenderer.Get()) trail->Clear();
}

}  // namespace

GameController* GameController::Instance = nullptr;

int GameController::CurrentlySelectedLevel() const { return saved::LevelNumber.Get(); }

void GameController::SetCurrentlySelectedLevel(int level) {
    // Element 0 is a placeholder, so the last level is size - 1. With 11 elements it is 10, and
    // asking for 11 stores a random level from 1 to 9.
    const int last = static_cast<int>(Levels.size()) - 1;
    if (last < 1) Log::Error("GameController on {}: the Levels list holds no level", name());
    if (level < 1) {
        Log::Error("GameController: level {} does not exist; level 1 is stored instead", level);
        level = 1;
    }
    // Past the last level, play goes on with a random earlier one, never the last.
    if (level > last) level = Random::Range(1, last);
    saved::LevelNumber.Set(level);
}

int GameController::CurrentlySelectedPlayer() const { return saved::PlayerNumber.Get(); }
void GameController::SetCurrentlySelectedPlayer(int player) { saved::PlayerNumber.Set(player); }

float GameController::OppoFillAmount() const { return saved::OppoFillAmount.Get(); }

void GameController::SetOppoFillAmount(float amount) {
    // Turned away before the clamp, so the store and the meter keep their previous value.
    if (std::isnan(amount)) {
        Log::Error("GameController: a fill amount that is not a number is ignored");
        return;
    }
    const float clamped = math::Clamp01(amount);
    saved::OppoFillAmount.Set(clamped);
    if (GamePlayUIController* ui = GamePlayUIController::Instance)
        if (Image* filler = ui->OppoFiller.Get()) filler->SetFillAmount(clamped);
}

int GameController::CurrentBigEnemyIndex() const { return saved::CurrentBigEnemyIndex.Get(); }
void GameController::SetCurrentBigEnemyIndex(int index) { saved::CurrentBigEnemyIndex.Set(index); }

// Worked out afresh from the per-skin flags, where an absent flag counts as hidden. With 5
// thumbnails and skins 1 and 2 revealed the answer is 3; with all revealed it is 5. Without an
// interface the count is 0, the loop does not run and 0 comes back.
int GameController::CurrentHiddenSkinIndex() const {
    const GamePlayUIController* ui = GamePlayUIController::Instance;
    if (!ui) Log::Error("GameController: no gameplay interface to count the rival skins on");
    const int thumbnails = ui ? static_cast<int>(ui->OppoThumbnails.size()) : 0;
    for (int skin = 1; skin < thumbnails; ++skin)
        if (saved::PlayerSkinIsHidden(skin).Get()) return skin;
    return thumbnails;
}

// Writes the stored copy only; CurrentHiddenSkinIndex does not read it back.
void GameController::SetCurrentHiddenSkinIndex(int index) { saved::CurrentHiddenSkinIndex.Set(index); }

void GameController::Awake() {
    Instance = this;
    if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
}

void GameController::Start() {
    if (saved::NameSet.Get())
        if (InputField* field = inputText.Get()) field->gameObject().SetActive(false);
    LoadLevel();
    NameTheRacers();
}

// Awake always takes over Instance, so a controller that has already been replaced must not clear
// its successor's pointer.
void GameController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Level scenes are found by name: level 3 opens "Level3" and reports "LevelStart_3". The load is
// additive, which keeps the scene holding this controller open, and it is only requested here, so
// the level's objects may not exist yet on return.
void GameController::LoadLevel() {
    const int level = CurrentlySelectedLevel();
    SceneManager::LoadSceneAsync("Level" + std::to_string(level), LoadSceneMode::Additive);
    AdsManager::AddEvent("LevelStart_" + std::to_string(level));
}

void GameController::NameTheRacers() {
    const std::string saved = SceneController::PlayerName();
    // Kept as a member because OnEnterNewName falls back on it when the entry is empty.
    playerDefaultName = saved.empty() ? kDefaultPlayerName : saved;
    if (PlayerController* player = playerController.Get()) {
        if (TextMesh* label = player->Name.Get()) label->text = playerDefaultName;
    }
    const std::vector<AIController*> rivals = RivalsBlueGreenYellow(*this);
    if (names.empty()) {
        if (!rivals.empty()) Log::Error("GameController on {}: no names to give the rivals", name());
        return;
    }
    // Each rival draws on its own; two may get the same name.
    for (AIController* rival : rivals) {
        // The upper bound of Range is exclusive, so size() itself is never drawn; the early return
        // above rules out an empty list.
        const std::string& picked = names[static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())))];
        if (TextMesh* label = rival->Name.Get()) label->text = picked;
    }
}

// GameMode changes last, once input is released and each rival's navigation has been set going.
void GameController::OnGameStart() {
    if (InputController::Instance) InputController::Instance->noInput = false;
    for (AIController* rival : RivalsBlueGreenYellow(*this))
        if (AIInputController* navigation = rival->inputController.Get()) navigation->StagedAIInitialization();
    GameMode = Mode::Play;
}

void GameController::SetLevel(int index) {
    // Stored first, so the interface refreshes with the corrected level number already in place.
    SetCurrentlySelectedLevel(index);
    if (GamePlayUIController::Instance) GamePlayUIController::Instance->UpdateMainValues();
}

// Needs the level's AIEnvironmentData to be present; without it the rivals keep their speeds and
// the line-up stays as it is.
void GameController::SettingEnemiesAccordingly() {
    const AIEnvironmentData* tuning = AIEnvironmentData::Instance;
    if (!tuning) {
        Log::Error("GameController: the level has no rival tuning");
        return;
    }
    for (const Ref<AIController>* rival : {&YellowAI, &blueAI, &greenAI}) {
        if (AIController* r = rival->Get()) {
            r->Speed = tuning->EnemySpeed;
            r->TotalFillTime = tuning->FillSpeed;
        }
    }
    // Any count other than 2 leaves all the racers where the scene put them.
    if (tuning->TotalNumberOfEnemies != 2) return;

    // Two rivals: yellow leaves, and the others line up across the track.
    if (AIController* yellow = YellowAI.Get()) yellow->gameObject().SetActive(false);
    // Dropping the reference makes later passes over the rivals, such as the one in OnGameStart,
    // skip yellow. It has to follow the deactivation, which still needs the reference.
    YellowAI = nullptr;
    if (AIController* blue = blueAI.Get()) {
        PlaceAcross(blue->transform(), 10);
        ClearTrail(*blue);
    }
    if (AIController* green = greenAI.Get()) {
        PlaceAcross(green->transform(), -10);
        ClearTrail(*green);
    }
    if (PlayerController* player = playerController.Get()) {
        PlaceAcross(player->transform(), 0);
        ClearTrail(*player);
    }
}

// The input field's text wins over the argument, which counts only when no field is set. "Ana" is
// shown and stored as "ANA", while the fallback name is used as it stands, without upper-casing.
void GameController::OnEnterNewName(std::string newName) {
    std::string entered = utf8::UpperCase(inputText ? inputText->text : newName);
    if (entered.empty()) entered = playerDefaultName;
    if (PlayerController* player = playerController.Get())
        if (TextMesh* label = player->Name.Get()) label->text = entered;
    SceneController::SetPlayerName(entered);
}

void GameController::GameCompleted() {
    const int level = CurrentlySelectedLevel();
    AdsManager::AddEvent("LevelComplete_" + std::to_string(level));
    // A multiplier of 0 pays the plain 100 per level, so level 4 awards 400; 0.5 raises that to
    // 600.
    AwardedCash = LevelReward(level, IncentiveMultiplier);
    if (GamePlayUIController::Instance)
        GamePlayUIController::Instance->OnGameCompletion(AwardedCash);
    else
        Log::Error("GameController: no gameplay interface to show the completion on");
    GameMode = Mode::Pause;
}

// Waits the given time, with a negative one taken as 0, then shows the advert and waits one more
// second before the failure screen. A time of 2 therefore puts that screen at least 3 s after the
// call, and this routine leaves GameMode alone until then.
Routine GameController::GameFailed(int time) {
    co_await wait::Seconds(time > 0 ? time : 0);
    if (AdsManager::Instance) {
        AdsManager::Instance->ShowInterstitial();
        AdsManager::AddEvent("INT_GameFail");
    }
    AdsManager::AddEvent("LevelFailed_" + std::to_string(CurrentlySelectedLevel()));
    co_await wait::Seconds(1);
    if (GamePlayUIController::Instance)
        GamePlayUIController::Instance->OnGameFailure();
    else
        Log::Error("GameController: no gameplay interface to show the failure on");
    GameMode = Mode::Pause;
}

SNOWROLL_REGISTER(GameController,
                  {SNOWROLL_FIELD(GameController, AwardedCash), SNOWROLL_FIELD(GameController, GameMode),
                   SNOWROLL_FIELD(GameController, playerController), SNOWROLL_FIELD(GameController, greenAI),
                   SNOWROLL_FIELD(GameController, blueAI), SNOWROLL_FIELD(GameController, YellowAI),
                   SNOWROLL_FIELD(GameController, IncentiveMultiplier), SNOWROLL_FIELD(GameController, names),
                   SNOWROLL_FIELD(GameController, inputText), SNOWROLL_FIELD(GameController, Levels),
                   SNOWROLL_FIELD(GameController, playerPosition)},
                  {SNOWROLL_METHOD(GameController, OnGameStart), SNOWROLL_METHOD(GameController, SetLevel),
                   SNOWROLL_METHOD(GameController, OnEnterNewName), SNOWROLL_METHOD(GameController, GameCompleted),
                   SNOWROLL_METHOD(GameController, GameFailed)})

}  // namespace snowroll
