#pragma once
// The gameplay interface controller: the main screen's start and back
// buttons and level label, the in-race HUD, and a level's end: the
// completion screen that counts and pays the reward (with its doubled-reward
// offer), next level, the failure screen with its skip-level offer, restart,
// the resume offer with its countdown ring, and the no-video panel that every
// rewarded offer falls back to.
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

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using SuccessHandler = void (GamePlayUIController::*)();

    // Every rewarded offer: without a ready video the no-video panel shows and
    // nothing is granted; otherwise the video shows, the offer's event is sent
    // and the success handler runs once if the video pays.
    void OfferRewardedVideo(std::string_view event, SuccessHandler onSuccess);

    Routine AddingMoreGold();
    Routine filling();
};

}  // namespace snowroll
