/*
 * Drives the gameplay screen: it starts, leaves, restarts and advances matches, shows their
 * results and pays out gold. A win enters at OnGameCompletion, which stores the reward and goes
 * either to the unlock meter or, after a delayed interstitial, to ShowScreen, where the reward is
 * paid. Rewarded videos share one path, OfferRewardedVideo, which takes the member to run on
 * success and shows a panel when nothing can be offered. The resume offer runs against a countdown
 * routine that ends the match unless it is stopped first.
 */
#include "screens/GamePlayUIController.h"

#include <algorithm>
#include <charconv>

#include "audio/Sounds.h"
#include "host/core/Log.h"
#include "host/core/Math.h"
#include "host/core/Random.h"
#include "host/scene/SceneManager.h"
#include "host/tween/Tween.h"
#include "match/GameController.h"
#include "match/SavedKeys.h"
#include "match/SceneController.h"
#include "objective/TimerController.h"
#include "services/AdsManager.h"
#include "services/RewardedOffer.h"
#include "wallet/Balance.h"
#include "wallet/GoldController.h"

namespace snowroll {
namespace {

// Both this and the completion screen delay count from OnGameCompletion, so the interstitial is
// requested one second before the screen opens.
constexpr float kInterstitialDelay = 1;
constexpr float kCompletionScreenDelay = 2;
// Counted from ShowScreen: the label starts climbing after 1.4 seconds and reaches the reward at
// about 2.4.
constexpr float kCountDelay = 1.4f;
constexpr float kCountSeconds = 1;
// In gold per second, so the time depends on the amount: going from 1000 to 2000 takes about two
// seconds.
constexpr float kDoubledGoldPerSecond = 500;
constexpr float kResumeRingSeconds = 6;
// A win's share of the rival-unlock meter.
constexpr float kMeterShareMin = 0.4f;
constexpr float kMeterShareMax = 0.8f;

// Asking also orders a video when none is held.
bool RewardedAdReady() { return AdsManager::Instance && AdsManager::Instance->IsRewardedAdReady(); }

// Returns false, without logging, when there is no ads manager or no interstitial held, so callers
// carry on either way. An empty event shows the ad but records nothing.
bool ShowInterstitial(std::string_view event) {
    AdsManager* ads = AdsManager::Instance;
    if (!ads || !ads->HasInterstitial()) return false;
    ads->ShowInterstitial();
    if (!event.empty()) AdsManager::AddEvent(event);
    return true;
}

// An empty reference is an error just when something should appear; hiding an object that is not
// there is silently accepted.
void Show(const Ref<GameObject>& object, bool shown, std::string_view what) {
    if (GameObject* o = object.Get())
        o->SetActive(shown);
    else if (shown)
        Log::Error("GamePlayUIController: no {} to show", what);
}

void ClickSound() {
    if (Sounds::Instance) Sounds::Instance->OnClickSound();
}

// Every level is played in a fresh gameplay scene, behind the loading cover.
void ReloadGamePlay() { SceneController::Load("GamePlay"); }

// Changes the level number only. Callers reload the scene afterwards, and in that order, so that
// the fresh scene finds the new number.
void AdvanceLevel() {
    if (GameController* game = GameController::Instance)
        game->SetCurrentlySelectedLevel(game->CurrentlySelectedLevel() + 1);
    else
        Log::Error("GamePlayUIController: no match controller to move to the next level");
}

// The whole number a label shows; 0 (and an error) when it shows none.
int LabelNumber(const Text& label) {
    int value = 0;
    const std::string& text = label.text;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits, with an optional minus sign: "120" gives 120 and "05" gives
    // 5. "12.5" stops at the dot and an empty label has nothing to parse, so both are rejected.
    if (fault != std::errc() || end != text.data() + text.size()) {
        Log::Error("GamePlayUIController: the gold label shows \"{}\", not a number; 0 is doubled", text);
        return 0;
    }
    return value;
}

}  // namespace

GamePlayUIController* GamePlayUIController::Instance = nullptr;

// The latest screen to wake takes over the pointer, without destroying an earlier holder.
void GamePlayUIController::Awake() { Instance = this; }

void GamePlayUIController::Start() { UpdateMainValues(); }

void GamePlayUIController::OnDestroy() {
    // Clears the pointer only for its current holder, so an old screen going away cannot erase a
    // newer one's claim.
    if (Instance == this) Instance = nullptr;
}

void GamePlayUIController::UpdateMainValues() {
    // Without a match controller the label falls back on the saved level number.
    const int level =
        GameController::Instance ? GameController::Instance->CurrentlySelectedLevel() : saved::LevelNumber.Get();
    if (Text* label = LevelNumberText.Get()) label->text = "LEVEL " + std::to_string(level);
    ShowNewBadge();
}

void GamePlayUIController::OnGo() {
    GameController* game = GameController::Instance;
    if (!game) {
        Log::Error("GamePlayUIController: no match controller to start");
        return;
    }
    // The flag is only ever raised here: a player still called "Player" leaves the saved value as
    // it was.
    if (game->playerDefaultName != "Player") saved::NameSet.Set(true);
    game->OnGameStart();
    if (Sounds* sounds = Sounds::Instance) {
        sounds->OnClickSound();
        sounds->OnPlayTrack();
    }
    // Comes after the match has been started, and its result is ignored, so play does not depend
    // on an ad being held.
    ShowInterstitial("");
    if (SceneController::Instance) SceneController::Instance->ShouldShowName = false;
}

void GamePlayUIController::StartCounter() { Show(gameplayHUD, true, "gameplayHUD"); }

void GamePlayUIController::OnBack() {
    ShowInterstitial("INT_OnBack");
    // The time scale is not part of the scene, so it is put back to normal before reloading rather
    // than left to the new scene.
    Time::SetTimeScale(1);
    ReloadGamePlay();
}

void GamePlayUIController::OnGameCompletion(int Cash) {
    // Kept in a field because ShowScreen, which pays it, runs later and takes no argument.
    earnedCash = Cash;
    // The direct route to the completion screen needs an ads manager that has no rewarded video
    // ready. With a video ready, or with no manager at all, the win goes to the unlock meter with
    // a random share between 0.4 and 0.8.
    if (AdsManager::Instance && !RewardedAdReady()) {
        // Both calls go by method name, so renaming ShowAd or ShowScreen means changing these
        // strings and the registration below.
        Invoke("ShowAd", kInterstitialDelay);
        Invoke("ShowScreen", kCompletionScreenDelay);
        return;
    }
    OnOppo(Random::Range(kMeterShareMin, kMeterShareMax));
}

void GamePlayUIController::ShowAd() { ShowInterstitial("INT_ShowAd"); }

void GamePlayUIController::ShowScreen() {
    // The readiness check stands first on purpose of its side effect: it can order a video even
    // while ShowX2Button is off, which the reverse order would skip.
    if (Button* doubled = X2GoldButton.Get()) doubled->gameObject().SetActive(RewardedAdReady() && ShowX2Button);
    Show(GameCompletionPanel, true, "GameCompletionPanel");
    if (Sounds::Instance) Sounds::Instance->OnGameCompletionSound();

    GoldController* wallet = GoldController::Instance;
    // This is what the label shows until the count below takes over, starting from 0.
    if (Text* label = GoldText.Get()) label->text = std::to_string(wallet ? wallet->levelGold : 0);
    // The match controller's figure sets where the count ends; the stored reward is used only
    // without a controller.
    const int reward = GameController::Instance ? GameController::Instance->AwardedCash : earnedCash;
    Tweens::Value(*this, 0, static_cast<float>(reward), kCountSeconds)
        .SetDelay(kCountDelay)
        .OnUpdate([this](float shown) { UpdateGoldValue(shown); });

    // Pays at once instead of when the count ends, so leaving the screen early does not lose the
    // reward. Each call pays, so ShowScreen must run once per win.
    if (wallet)
        wallet->AddGold(earnedCash);
    else
        Log::Error("GamePlayUIController: no gold wallet to pay the reward of {} into", earnedCash);
}

void GamePlayUIController::UpdateGoldValue(float goldVal) {
    if (Text* label = GoldText.Get()) label->text = wallet::Padded(goldVal, 2);
}

void GamePlayUIController::OnWatchAdForDoubleReward() {
    OfferRewardedVideo("RV_OnWatchAdForDoubleReward", &GamePlayUIController::OnWatchAdSuccessForDoubleReward);
}

void GamePlayUIController::OnWatchAdSuccessForDoubleReward() {
    ClickSound();
    // Hidden before the routine starts, so the button cannot ask for a second doubling while the
    // first is still climbing.
    if (Button* doubled = X2GoldButton.Get()) doubled->gameObject().SetActive(false);
    StartRoutine(AddingMoreGold());
    Log::Info("OnWatchAdSuccessForDoubleReward");
}

// Doubles what the label shows, climbing to it, then pays the added half.
Routine GamePlayUIController::AddingMoreGold() {
    co_await wait::Seconds(0.3);
    Text* label = GoldText.Get();
    if (!label) {
        Log::Error("GamePlayUIController: no GoldText to double");
        co_return;
    }
    float shown = static_cast<float>(LabelNumber(*label));
    const float target = shown * 2;
    // MoveTowards stops exactly at the target, so the loop ends without overshooting. A label of
    // 120 climbs to 240 in about 0.24 seconds, in steps of 10 at 0.02 seconds a frame. A label of
    // 0 skips the loop.
    while (target > shown) {
        shown = math::MoveTowards(shown, target, kDoubledGoldPerSecond * Time::deltaTime());
        // The label is fetched anew on each pass because it may have gone while the routine was
        // suspended. The cast drops fractions, so whole numbers are shown.
        if (Text* l = GoldText.Get()) l->text = std::to_string(static_cast<long long>(shown));
        co_await wait::EndOfFrame();
    }
    co_await wait::Seconds(1);
    // Half the target is the amount first read: 120 became 240, so 120 is added. The first 120 was
    // already credited by ShowScreen.
    const int bonus = static_cast<int>(target * 0.5f);
    if (GoldController* wallet = GoldController::Instance)
        wallet->AddGold(bonus);
    else
        Log::Error("GamePlayUIController: no gold wallet to pay the doubled {} into", bonus);
}

void GamePlayUIController::OnNextLevel() {
    ShowInterstitial("INT_OnNextLevel");
    ClickSound();
    AdvanceLevel();
    ReloadGamePlay();
}

void GamePlayUIController::OnGameFailure() {
    if (Sounds::Instance) Sounds::Instance->OnGameFailureSound();
    if (Text* message = gameFailedText.Get()) message->text = "UHHHHHHH...YOU JUST LOST ..!";
    Show(GameFailurePanel, true, "GameFailurePanel");
}

void GamePlayUIController::OnWatchAdForSkipLevel() {
    OfferRewardedVideo("RV_OnWatchAdForSkipLevel", &GamePlayUIController::OnWatchAdSuccess);
}

// Advances and reloads as OnNextLevel does, but requests no interstitial, since it runs as the
// success handler of a rewarded video.
void GamePlayUIController::OnWatchAdSuccess() {
    ClickSound();
    AdvanceLevel();
    ReloadGamePlay();
}

// Leaves the level number alone, so the reload plays the same level again.
void GamePlayUIController::OnRestart() {
    if (Sounds* sounds = Sounds::Instance) {
        sounds->OnClickSound();
        sounds->OnGamePlaySoundOff();
        sounds->OnSnowSound(false);
    }
    Time::SetTimeScale(1);
    ReloadGamePlay();
}

void GamePlayUIController::OfferResume() {
    Show(ResumingVideoObject, true, "ResumingVideoObject");
    // The ring must be full before the routine starts, because filling treats an empty ring as a
    // declined offer and would end the match at once.
    if (Image* ring = VideoIconFiller.Get()) ring->SetFillAmount(1);
    StartRoutine(filling());
}

void GamePlayUIController::OnWatchResumingAd() {
    Show(ResumingVideoObject, false, "ResumingVideoObject");
    // Stops the countdown, which would otherwise run out during the video and fail the match. It
    // also ends the other routines on this behaviour, including a running gold count-up from
    // AddingMoreGold.
    StopAllRoutines();
    OfferRewardedVideo("RV_OnWatchResumingAd", &GamePlayUIController::OnSuccessfullyWatchingResumingAd);
}

void GamePlayUIController::OnSuccessfullyWatchingResumingAd() {
    Show(ResumingVideoObject, false, "ResumingVideoObject");
    if (TimerController::Instance) TimerController::Instance->ResumingAfterWatchingAd();
    // Rivals need this too: AIInputController::Update returns early while the mode is Pause.
    if (GameController::Instance) GameController::Instance->GameMode = Mode::Play;
}

void GamePlayUIController::OnNotWatchingResumingAd() {
    Show(ResumingVideoObject, false, "ResumingVideoObject");
    GameController* game = GameController::Instance;
    if (!game) {
        Log::Error("GamePlayUIController: no match controller to end the match on");
        return;
    }
    game->GameMode = Mode::Play;
    // Started on the match controller, so stopping this screen's routines does not cut the failure
    // sequence short.
    game->StartRoutine(game->GameFailed(0));
}

// The ring empties in six seconds; then the offer counts as declined.
Routine GamePlayUIController::filling() {
    while (true) {
        Image* ring = VideoIconFiller.Get();
        // With no ring image there is nothing to count down, and the offer is declined on the
        // first pass.
        if (!ring || ring->FillAmount() <= 0) break;
        // Scaled by frame time, so the duration does not depend on frame rate: a 0.02 second frame
        // takes off about 0.0033, and some 300 of them empty the ring.
        ring->SetFillAmount(ring->FillAmount() - Time::deltaTime() / kResumeRingSeconds);
        co_await wait::EndOfFrame();
    }
    OnNotWatchingResumingAd();
}

void GamePlayUIController::ShowNoAdsPanel() { Show(NoAdsPanel, true, "NoAdsPanel"); }

void GamePlayUIController::OfferRewardedVideo(std::string_view event, SuccessHandler onSuccess) {
    // The result may arrive after this screen is destroyed, for instance by a reload. The callback
    // therefore holds a Ref and drops the result when it no longer resolves, where a bare this
    // would dangle.
    const bool offered = RewardedOffer::Offer(event, [alive = Ref<GamePlayUIController>(this), onSuccess] {
        if (GamePlayUIController* ui = alive.Get()) (ui->*onSuccess)();
    });
    if (!offered) ShowNoAdsPanel();
}

SNOWROLL_REGISTER(GamePlayUIController,
                  {SNOWROLL_FIELD(GamePlayUIController, NoAdsPanel),
                   SNOWROLL_FIELD(GamePlayUIController, ResumingVideoObject),
                   SNOWROLL_FIELD(GamePlayUIController, VideoIconFiller),
                   SNOWROLL_FIELD(GamePlayUIController, GameCompletionPanel),
                   SNOWROLL_FIELD(GamePlayUIController, X2GoldButton),
                   SNOWROLL_FIELD(GamePlayUIController, ShowX2Button),
                   SNOWROLL_FIELD(GamePlayUIController, GoldText),
                   SNOWROLL_FIELD(GamePlayUIController, gameFailedText),
                   SNOWROLL_FIELD(GamePlayUIController, earnedCash),
                   SNOWROLL_FIELD(GamePlayUIController, GameFailurePanel),
                   SNOWROLL_FIELD(GamePlayUIController, gameplayHUD),
                   SNOWROLL_FIELD(GamePlayUIController, LevelNumberText),
                   SNOWROLL_FIELD(GamePlayUIController, OppoThumbnails),
                   SNOWROLL_FIELD(GamePlayUIController, OppoFiller),
                   SNOWROLL_FIELD(GamePlayUIController, oppoPanel),
                   SNOWROLL_FIELD(GamePlayUIController, OppoShadow),
                   SNOWROLL_FIELD(GamePlayUIController, OppoFillerText),
                   SNOWROLL_FIELD(GamePlayUIController, OppofillerCongratulationsText),
                   SNOWROLL_FIELD(GamePlayUIController, WatchAdBoostButton),
                   SNOWROLL_FIELD(GamePlayUIController, NoThanksButton),
                   SNOWROLL_FIELD(GamePlayUIController, ExtraGoldButton),
                   SNOWROLL_FIELD(GamePlayUIController, ExtraSnowButton),
                   SNOWROLL_FIELD(GamePlayUIController, SettingsPanel),
                   SNOWROLL_FIELD(GamePlayUIController, SoundButtonImage),
                   SNOWROLL_FIELD(GamePlayUIController, VibrationButtonImage)},
                  {SNOWROLL_METHOD(GamePlayUIController, UpdateMainValues),
                   SNOWROLL_METHOD(GamePlayUIController, OnGo),
                   SNOWROLL_METHOD(GamePlayUIController, StartCounter),
                   SNOWROLL_METHOD(GamePlayUIController, OnBack),
                   SNOWROLL_METHOD(GamePlayUIController, ShowAd),
                   SNOWROLL_METHOD(GamePlayUIController, ShowScreen),
                   SNOWROLL_METHOD(GamePlayUIController, UpdateGoldValue),
                   SNOWROLL_METHOD(GamePlayUIController, OnWatchAdForDoubleReward),
                   SNOWROLL_METHOD(GamePlayUIController, OnWatchAdSuccessForDoubleReward),
                   SNOWROLL_METHOD(GamePlayUIController, OnNextLevel),
                   SNOWROLL_METHOD(GamePlayUIController, OnGameFailure),
                   SNOWROLL_METHOD(GamePlayUIController, OnWatchAdForSkipLevel),
                   SNOWROLL_METHOD(GamePlayUIController, OnWatchAdSuccess),
                   SNOWROLL_METHOD(GamePlayUIController, OnRestart),
                   SNOWROLL_METHOD(GamePlayUIController, OfferResume),
                   SNOWROLL_METHOD(GamePlayUIController, OnWatchResumingAd),
                   SNOWROLL_METHOD(GamePlayUIController, OnSuccessfullyWatchingResumingAd),
                   SNOWROLL_METHOD(GamePlayUIController, OnNotWatchingResumingAd),
                   SNOWROLL_METHOD(GamePlayUIController, ShowNoAdsPanel),
                   SNOWROLL_METHOD(GamePlayUIController, OnOppo),
                   SNOWROLL_METHOD(GamePlayUIController, OnUpdateOppoValues),
                   SNOWROLL_METHOD(GamePlayUIController, OnNoThankxButton),
                   SNOWROLL_METHOD(GamePlayUIController, OnOppoWatchAdBooster),
                   SNOWROLL_METHOD(GamePlayUIController, OnMoreFillAfterAd),
                   SNOWROLL_METHOD(GamePlayUIController, OnWatchingExtraGoldAd),
                   SNOWROLL_METHOD(GamePlayUIController, OnSuccessfullyWatchingExtraGoldAd),
                   SNOWROLL_METHOD(GamePlayUIController, OnWatchingExtraSnowAd),
                   SNOWROLL_METHOD(GamePlayUIController, OnSuccessfullyWatchingExtraSnowAd),
                   SNOWROLL_METHOD(GamePlayUIController, OnSettings),
                   SNOWROLL_METHOD(GamePlayUIController, OnCancel),
                   SNOWROLL_METHOD(GamePlayUIController, SoundButtonClick),
                   SNOWROLL_METHOD(GamePlayUIController, VibrationButtonClick),
                   SNOWROLL_METHOD(GamePlayUIController, OnRateUs)})

}  // namespace snowroll
