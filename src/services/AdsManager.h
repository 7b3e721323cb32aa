#pragma once
// The ad placements manager: the only part of the game that talks to the ad
// network. It keeps one ad of each format loaded, shows them when asked,
// tells the game when a rewarded ad has paid, and reports every ad step to
// analytics. It is also the game's one door to analytics design events.
//
// A rewarded placement asks IsRewardedAdReady(); when true it subscribes to
// onRewardedVideoResult (and to onRewardedVideoClosed, to let go when the
// video closes unpaid), calls ShowRewardedAd() and sends its design event.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "host/ads/AdNetwork.h"
#include "host/core/Behaviour.h"
#include "host/core/Event.h"
#include "host/core/LiveState.h"

namespace snowroll {

class AdsManager : public Behaviour {
    SNOWROLL_BEHAVIOUR(AdsManager)
public:
    using LocalTime = std::chrono::system_clock::time_point;

    // The one live manager; null when none was created.
    static AdsManager* Instance;

    // The networks' published test units, used in test mode.
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

    std::string BannerId;
    std::string InterstitialId;
    std::string RewardedVideoId;
    std::string appOpenAdId;
    std::string rewardedInterstitial;
    bool testMode = false;

    // Raised when a rewarded or rewarded-interstitial ad grants its reward.
    Event<> onRewardedVideoResult;
    // Raised when a rewarded or rewarded-interstitial ad closes, fails to open
    // or cannot be shown at all, after any reward: an offer still waiting
    // then was not paid.
    Event<> onRewardedVideoClosed;

    std::shared_ptr<ads::BannerView> bannerView;
    std::shared_ptr<ads::FullScreenAd> rewardedAd;
    std::shared_ptr<ads::FullScreenAd> interstitialAd;
    std::shared_ptr<ads::FullScreenAd> rewardedInterstitialAd;
    std::shared_ptr<ads::FullScreenAd> appOpenAd;
    LocalTime appOpenAdExpireTime{};

    // Sends one design event, whether or not a manager exists.
    static void AddEvent(std::string_view name);

    // The persistent banner flag.
    bool isBannerShowing() const;
    void SetIsBannerShowing(bool showing);

    bool IsRewardedAdReady();
    void ShowRewardedAd();
    void ShowRewardedInterstitialAd();
    bool HasInterstitial();
    void ShowInterstitial();
    void Show_Interstitial();
    void OnLoading();

    void RequestBanner();
    void CreateBannerView();
    void DestroyBannerView();
    void ShowBanner();
    void HideBanner();

    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RequestRewardedInterstitial();

    bool IsAdAvailable() const;
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    // Subscribes the app-state handler: from then on a return to the
    // foreground shows the app-open ad. Nothing in the game calls it.
    void RegisterEvent();
    void OnAppStateChanged(ads::AppState state);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    ads::AdNetwork* Network() const;
    void SendAdEvent(const char* action, const char* adType) const;
    void RewardUser();
    // The rewarded kinds' closing and failing paths, shared by both formats.
    void WatchRewardedClose(ads::FullScreenAd& ad, void (AdsManager::*request)());

    LiveState<int> appStateSubscription_;
};

}  // namespace snowroll
