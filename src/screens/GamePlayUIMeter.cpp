/*
 * Fills the rival meter after a win and then leads to the completion screen. OnOppo sets the
 * pictures and starts the first filling, which reveals the skin at 1, offers the booster below it,
 * or moves on when no video is ready. The booster stops that routine and, once its video pays, a
 * second filling starts. The amount is kept by the GameController, so both fillings continue from
 * the stored value.
 */
#include <algorithm>
#include <string>

#include "host/core/Log.h"
#include "host/core/Math.h"
#include "match/GameController.h"
#include "match/SavedKeys.h"
#include "screens/GamePlayUIController.h"
#include "screens/GamePlayUIParts.h"

namespace snowroll {
namespace {

using ui_parts::Show;

constexpr float kFillPerSecond = 0.25f;
constexpr float kBoosterShare = 0.3f;
constexpr float kNoMeterScreenDelay = 2;
constexpr float kRevealSeconds = 2;

GameController* Match() {
    GameController* game = GameController::Instance;
    if (!game) Log::Error("GamePlayUIController: no match controller to keep the rival meter");
    return game;
}

// With no match controller the meter counts as full, so a filling loop leaves through the reveal
// after one step instead of waiting for an amount that cannot grow.
float Fill() { return GameController::Instance ? GameController::Instance->OppoFillAmount() : 1; }

}  // namespace

void GamePlayUIController::OnOppo(float percent) {
    GameController* game = Match();
    // Skin numbers index OppoThumbnails: with five pictures, 0 to 4 can be filled and 5 means
    // nothing is left. An empty list skips the meter too.
    if (!game || game->CurrentHiddenSkinIndex() >= static_cast<int>(OppoThumbnails.size())) {
        Invoke("ShowScreen", kNoMeterScreenDelay);
        return;
    }
    OnUpdateOppoValues();
    StartRoutine(OppoSmoothFilling(percent));
}

void GamePlayUIController::OnUpdateOppoValues() {
    GameController* game = Match();
    if (!game || OppoThumbnails.empty()) return;
    // Held to the last picture, since this method can be called without the range check in OnOppo.
    const int n = std::min(game->CurrentHiddenSkinIndex(), static_cast<int>(OppoThumbnails.size()) - 1);
    const std::string& picture = OppoThumbnails[static_cast<size_t>(n)];
    if (Image* shadow = OppoShadow.Get()) shadow->sprite = picture + "Hidden";
    if (Image* filler = OppoFiller.Get()) filler->sprite = picture;
    // A meter that reached 100 % last time starts the next skin from nothing.
    if (game->OppoFillAmount() == 1) game->SetOppoFillAmount(0);
    if (Image* filler = OppoFiller.Get()) filler->SetFillAmount(game->OppoFillAmount());
}

void GamePlayUIController::OnNoThankxButton() {
    Show(oppoPanel, false, "oppoPanel");
    ShowScreen();
}

void GamePlayUIController::OnOppoWatchAdBooster() {
    // Asked before the routines are stopped: with no video ready, the running one must carry on
    // towards the completion screen.
    if (!ui_parts::RewardedAdReady()) {
        ShowNoAdsPanel();
        return;
    }
    StopAllRoutines();
    OfferRewardedVideo("RV_OnOppoWatchAdBooster", &GamePlayUIController::OnMoreFillAfterAd);
}

void GamePlayUIController::OnMoreFillAfterAd() {
    StopAllRoutines();
    StartRoutine(MoreSmoothFilling());
}

// A share of 0.4 takes about 1.6 s. MoveTowards does not pass the target, which lets the callers'
// loops end. The label drops the fraction, so 0.456 reads 45 %.
Routine GamePlayUIController::FillingStep(float target) {
    if (GameController* game = Match())
        game->SetOppoFillAmount(math::MoveTowards(game->OppoFillAmount(), target, kFillPerSecond * Time::deltaTime()));
    if (Text* label = OppoFillerText.Get()) label->text = std::to_string(static_cast<int>(Fill() * 100)) + " %";
    co_await wait::EndOfFrame();
}

Routine GamePlayUIController::Reveal() {
    ShowX2Button = true;
    if (Text* label = OppoFillerText.Get()) label->gameObject().SetActive(false);
    Show(OppofillerCongratulationsText, true, "OppofillerCongratulationsText");
    if (GameController* game = Match()) saved::PlayerSkinIsHidden(game->CurrentHiddenSkinIndex()).Set(false);
    co_await wait::Seconds(kRevealSeconds);
}

// The win's share: the panel shows after a second and fills; below 100 % the
// player may take the booster when a video is ready.
Routine GamePlayUIController::OppoSmoothFilling(float percent) {
    co_await wait::Seconds(1);
    Show(oppoPanel, true, "oppoPanel");
    // From 0.5, a share of 0.4 stops at 0.9 and leads to the booster, while 0.6 aims at 1.1 and
    // ends in the reveal. The second case needs the stored amount to stop at exactly 1, the value
    // the loop tests.
    const float target = Fill() + percent;
    while (target > Fill()) {
        co_await FillingStep(target);
        if (Fill() == 1) {
            co_await Reveal();
            Show(oppoPanel, false, "oppoPanel");
            ShowScreen();
            StopAllRoutines();
            co_return;
        }
    }
    if (ui_parts::RewardedAdReady()) {
        Show(WatchAdBoostButton, true, "WatchAdBoostButton");
        co_await wait::Seconds(1);
        Show(NoThanksButton, true, "NoThanksButton");
        co_return;
    }
    Show(WatchAdBoostButton, false, "WatchAdBoostButton");
    co_await wait::Seconds(1);
    ShowScreen();
}

// The booster's 30 % more, then the completion screen.
Routine GamePlayUIController::MoreSmoothFilling() {
    const float target = Fill() + kBoosterShare;
    Show(oppoPanel, true, "oppoPanel");
    Show(WatchAdBoostButton, false, "WatchAdBoostButton");
    Show(NoThanksButton, false, "NoThanksButton");
    while (target > Fill()) {
        co_await FillingStep(target);
        if (Fill() == 1) {
            co_await Reveal();
            Show(oppoPanel, false, "oppoPanel");
            co_await wait::Seconds(1);
            ShowScreen();
            StopAllRoutines();
            co_return;
        }
    }
    co_await wait::Seconds(1);
    Show(oppoPanel, false, "oppoPanel");
    co_await wait::Seconds(1);
    ShowScreen();
}

}  // namespace snowroll
