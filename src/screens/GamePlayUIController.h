#pragma once
// The gameplay interface controller: the main screen's start and back
// buttons and level label, the in-race HUD, and a level's end: the
// completion screen that counts and pays the reward (with its doubled-reward
// offer), next level, the failure screen with its skip-level offer, restart,
// the resume offer with its countdown ring, and the no-video panel that every
// rewarded offer falls back to; after a win, the rival-unlock meter; on the
// main screen, the optional offers, the settings panel, the rating button
// and the skin shop with its "New" badge.
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/ui/Button.h"
#include "host/ui/Image.h"
#include "host/ui/Text.h"

namespace snowroll {

class GamePlayUIController : public Behaviour {
    SNOWROLL_BEHAVIOUR(GamePlayUIController)
public:
    static GamePlayUIController* Instance;

    Ref<GameObject> NoAdsPanel;
    Ref<GameObject> ResumingVideoObject;
    // The resume offer's countdown ring: full at 1, empty at 0.
    Ref<Image> VideoIconFiller;
    Ref<GameObject> GameCompletionPanel;
    Ref<Button> X2GoldButton;
    bool ShowX2Button = true;
    Ref<Text> GoldText;
    Ref<Text> gameFailedText;
    int earnedCash = 0;
    Ref<GameObject> GameFailurePanel;

    Ref<GameObject> gameplayHUD;
    Ref<Text> LevelNumberText;

    // Element n is the picture of rival skin n.
    std::vector<std::string> OppoThumbnails;
    Ref<Image> OppoFiller;

    void UpdateMainValues();
    void OnGo();
    void StartCounter();
    void OnBack();

    void OnGameCompletion(int Cash);
    void ShowAd();
    // Opens the completion screen, counts the reward on it and pays it at once.
    void ShowScreen();
    // Writes the completion screen's gold, at least two digits.
    void UpdateGoldValue(float goldVal);
    void OnWatchAdForDoubleReward();
    void OnWatchAdSuccessForDoubleReward();
    void OnNextLevel();

    void OnGameFailure();
    void OnWatchAdForSkipLevel();
    void OnWatchAdSuccess();
    void OnRestart();

    // Shows the resume offer with a full ring and starts its countdown. The
    // match runs on meanwhile; the countdown or either button closes the offer.
    void OfferResume();
    void OnWatchResumingAd();
    void OnSuccessfullyWatchingResumingAd();
    void OnNotWatchingResumingAd();

    void ShowNoAdsPanel();

    // The rival-unlock meter: each win fills a saved amount towards revealing
    // the first hidden rival skin; at 100 % the skin is revealed (it can then
    // be bought) and the next win starts from 0 on the next one.
    Ref<GameObject> oppoPanel;
    // The skin's silhouette under the filler.
    Ref<Image> OppoShadow;
    Ref<Text> OppoFillerText;
    Ref<GameObject> OppofillerCongratulationsText;
    Ref<GameObject> WatchAdBoostButton;
    Ref<GameObject> NoThanksButton;

    // Runs the meter with the win's share in [0.4, 0.8], or, with every skin
    // revealed, opens the completion screen after 2 s.
    void OnOppo(float percent);
    void OnUpdateOppoValues();
    void OnNoThankxButton();
    void OnOppoWatchAdBooster();
    void OnMoreFillAfterAd();

    // The main screen's optional offers, hidden for the scene's life unless
    // ads and rewarded videos are both switched on remotely.
    Ref<GameObject> ExtraGoldButton;
    Ref<GameObject> ExtraSnowButton;
    Ref<GameObject> SettingsPanel;
    // The switches' knobs: anchored x at 55 when on, -55 when off.
    Ref<Image> SoundButtonImage;
    Ref<Image> VibrationButtonImage;

    void OnWatchingExtraGoldAd();
    void OnSuccessfullyWatchingExtraGoldAd();
    void OnWatchingExtraSnowAd();
    void OnSuccessfullyWatchingExtraSnowAd();
    // The settings panel pauses the match and stops scaled time while it is open.
    void OnSettings();
    void OnCancel();
    void SoundButtonClick();
    void VibrationButtonClick();
    // Opens the game's own page in the platform store.
    void OnRateUs();

    // The skin shop. Entry n of SkinUIContentHolder is skin n: child 0's
    // child 0 is its picture (black while hidden), child 1 its price tag
    // (red, or green when affordable) with the price label as child 0, and
    // child 2 the mark of the worn skin. The entry carries its SkinProperties.
    Ref<GameObject> SkinPanel;
    Ref<GameObject> LockedSkinPanel;
    Ref<GameObject> HiddenSkinPanel;
    Ref<GameObject> InsufficientCashPanel;
    Ref<GameObject> SkinUIContentHolder;
    Ref<GameObject> ExtraCoinButton;
    Ref<GameObject> ExtraSkinButton;
    Ref<Text> RequiredVideoText;
    int currentlySelectedSkinIndex = 0;
    // The badge on the shop button and its number: revealed skins the player can buy now.
    Ref<Image> New;
    Ref<Text> NewText;

    // Colours the entries and marks the worn skin; returns how many revealed,
    // locked skins the gold balance affords.
    int UpdateSkinValues();
    void OnSkinPanelOpen();
    void OnSkinPanelClose();
    // Wears an owned skin, buys a revealed one the gold affords (and wears it),
    // or shows the panel that says why not.
    void OnSkinSelect(int skinNumber);
    // Buys a revealed skin the gold affords without wearing it, or explains.
    void OnSkinPurchase(int skinNumber);
    void OnWatchingExtra1000Coins();
    void OnSuccessfullyWatchingExtra1000Coins();
    void OnWatchingExtraSkin();
    void OnSuccessfullyWatchingExtraSkin();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    using SuccessHandler = void (GamePlayUIController::*)();

    // Every rewarded offer: without a ready video the no-video panel shows and
    // nothing is granted; otherwise the video shows, the offer's event is sent
    // and the success handler runs once if the video pays.
    void OfferRewardedVideo(std::string_view event, SuccessHandler onSuccess);

    // Shows the "New" badge with the shop's count, or hides it at 0.
    void ShowNewBadge();

    Routine AddingMoreGold();
    Routine filling();

    Routine OppoSmoothFilling(float percent);
    Routine MoreSmoothFilling();
    // One frame of the meter moving towards the target at 25 % a second.
    Routine FillingStep(float target);
    Routine Reveal();

    void RefreshSwitches();
};

}  // namespace snowroll
