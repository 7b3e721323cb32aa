/*
 * Runs the main screen's two video offers and the settings panel. Each offer's button hands a
 * success handler to OfferRewardedVideo, and that handler gives the prize and hides the button.
 * Opening the settings puts the match in Pause and the time scale at 0, and closing undoes both,
 * so the two handlers work as a pair. The switches keep no state here: their knobs are placed from
 * what Sounds and Vibrations report.
 */
#include "audio/Sounds.h"
#include "audio/Vibrations.h"
#include "host/core/Log.h"
#include "host/store/StoreListing.h"
#include "host/ui/RectTransform.h"
#include "host/url/Url.h"
#include "match/GameController.h"
#include "player/PlayerController.h"
#include "screens/GamePlayUIController.h"
#include "screens/GamePlayUIParts.h"
#include "services/RemoteConfigSettings.h"
#include "wallet/GoldController.h"

namespace snowroll {
namespace {

using ui_parts::Show;

constexpr int kExtraGold = 500;
constexpr float kKnobTravel = 55;

void ClickSound() {
    if (Sounds::Instance) Sounds::Instance->OnClickSound();
}

void SetMode(Mode mode) {
    if (GameController* game = GameController::Instance)
        game->GameMode = mode;
    else
        Log::Error("GamePlayUIController: no match controller to pause or resume");
}

// Writes the whole anchored position, so a vertical offset set in the scene is replaced by 0. A
// knob without an image or a RectTransform is logged and left where it is.
void PlaceKnob(const Ref<Image>& knob, bool on, std::string_view what) {
    Image* image = knob.Get();
    RectTransform* rect = image ? image->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        Log::Error("GamePlayUIController: no {} knob to place", what);
        return;
    }
    rect->anchoredPosition = {on ? kKnobTravel : -kKnobTravel, 0};
}

}  // namespace

void GamePlayUIController::OnEnable() {
    // Both flags have to be true for the buttons to stay. This method only hides, so a button that
    // is already off is not turned on here.
    if (RemoteConfigSettings::AdsEnabled && RemoteConfigSettings::RewardedVideoAvailable) return;
    Show(ExtraGoldButton, false, "ExtraGoldButton");
    Show(ExtraSnowButton, false, "ExtraSnowButton");
}

void GamePlayUIController::OnWatchingExtraGoldAd() {
    OfferRewardedVideo("RV_OnWatchingExtraGoldAd", &GamePlayUIController::OnSuccessfullyWatchingExtraGoldAd);
}

void GamePlayUIController::OnSuccessfullyWatchingExtraGoldAd() {
    if (GoldController* wallet = GoldController::Instance)
        wallet->AddGold(kExtraGold);
    else
        Log::Error("GamePlayUIController: no gold wallet to pay the extra {} into", kExtraGold);
    // The button goes once a video has paid, even if no wallet was there to take the gold.
    Show(ExtraGoldButton, false, "ExtraGoldButton");
}

void GamePlayUIController::OnWatchingExtraSnowAd() {
    OfferRewardedVideo("RV_OnWatchingExtraSnowAd", &GamePlayUIController::OnSuccessfullyWatchingExtraSnowAd);
}

void GamePlayUIController::OnSuccessfullyWatchingExtraSnowAd() {
    GameController* game = GameController::Instance;
    if (PlayerController* player = game ? game->playerController.Get() : nullptr)
        player->SetHalfSnowBallSizeForReward();
    else
        Log::Error("GamePlayUIController: no player to grow the snowball of");
    Show(ExtraSnowButton, false, "ExtraSnowButton");
}

void GamePlayUIController::OnSettings() {
    SetMode(Mode::Pause);
    Show(SettingsPanel, true, "SettingsPanel");
    RefreshSwitches();
    ClickSound();
    Time::SetTimeScale(0);
}

void GamePlayUIController::OnCancel() {
    ClickSound();
    Time::SetTimeScale(1);
    SetMode(Mode::Play);
    Show(SettingsPanel, false, "SettingsPanel");
}

void GamePlayUIController::SoundButtonClick() {
    if (Sounds* sounds = Sounds::Instance)
        sounds->isMuted(!Sounds::isMuted());
    else
        Log::Error("GamePlayUIController: no sound manager to switch the sound on");
    // The setting is flipped before this, so the knob and the click both follow the new state.
    RefreshSwitches();
    ClickSound();
}

void GamePlayUIController::VibrationButtonClick() {
    Vibrations::isSilent(!Vibrations::isSilent());
    RefreshSwitches();
    ClickSound();
}

void GamePlayUIController::RefreshSwitches() {
    PlaceKnob(SoundButtonImage, !Sounds::isMuted(), "sound");
    // Without a Vibrations instance the knob stays where it was.
    if (Vibrations::Instance) PlaceKnob(VibrationButtonImage, !Vibrations::isSilent(), "vibration");
}

void GamePlayUIController::OnRateUs() { Url::Open(StoreListing::PageAddress()); }

}  // namespace snowroll
