/*
 * Each full-screen format has one slot, a shared pointer filled by an asynchronous load: a request
 * destroys and empties the slot, and the network's answer fills it. When the ad closes or fails to
 * open, its handler requests the next one, so a slot refills after use, while a failed load waits
 * for a later request. The first loads start from the callback of Initialize, which only the
 * manager that survives Awake calls. Rewards and closings leave as events, and a caller must
 * subscribe before ShowRewardedAd, since that can raise the closing event before it returns.
 */
#include "services/AdsManager.h"

#include <fmt/format.h>

#include "host/analytics/Analytics.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/World.h"
#include "match/SavedKeys.h"

namespace snowroll {
namespace {

constexpr const char* kSdkName = "Admob";
constexpr const char* kPlacement = "General";
constexpr auto kAppOpenLifetime = std::chrono::hours(4);

// Runs `call` on the manager only while it lives: the network's answers can
// outlast it.
template <typename Call>
auto WhileAlive(AdsManager& manager, Call call) {
    // The reference is looked up again at each call, so an answer that comes after the manager is
    // gone does nothing. The arguments are passed on as named values, so a handler may take them
    // by value or by const reference.
    return [alive = Ref<AdsManager>(&manager), call](auto&&... args) {
        if (AdsManager* m = alive.Get()) call(*m, args...);
    };
}

}  // namespace

AdsManager* AdsManager::Instance = nullptr;

void AdsManager::AddEvent(std::string_view name) { Analytics::DesignEvent(name); }

bool AdsManager::isBannerShowing() const { return saved::isBannerShowing.Get(); }

void AdsManager::SetIsBannerShowing(bool showing) { saved::isBannerShowing.Set(showing); }

// Prefers the world this object lives in and falls back to the current one. With neither the
// result is null, so callers check it before use.
ads::AdNetwork* AdsManager::Network() const {
    World* world = gameObject().world() ? gameObject().world() : World::Current();
    return world ? &world->GetSystem<ads::AdNetwork>() : nullptr;
}

void AdsManager::SendAdEvent(const char* action, const char* adType) const {
    Analytics::AdEvent({action, adType, kSdkName, kPlacement});
}

// The first manager stays for the whole run; a later one removes itself.
void AdsManager::Awake() {
    // The first manager has Instance already set when a second one wakes, so the second destroys
    // its own object and leaves Instance as it was.
    if (Instance && Instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
}

void AdsManager::Start() {
    // A duplicate turned away in Awake must not initialise the network or load a second set of
    // ads.
    if (Instance != this) return;
    ads::AdNetwork* network = Network();
    if (!network) return;
    // Loading waits for the network's answer, so until then all the ad slots are empty and the
    // ready checks start requests of their own.
    network->Initialize(WhileAlive(*this, [](AdsManager& m) {
        m.RequestInterstitial();
        m.RequestRewardBasedVideo();
        m.RequestRewardedInterstitial();
        m.LoadAppOpenAd();
        m.RequestBanner();
        Log::Info("Init Completed");
    }));
}

void AdsManager::OnDestroy() {
    // Zero means not subscribed. The id is cleared even when no network is found, so it can't be
    // used twice.
    if (appStateSubscription_.get()) {
        if (ads::AdNetwork* network = Network()) network->appStateChanged.Unsubscribe(appStateSubscription_.get());
        appStateSubscription_.get() = 0;
    }
    // A duplicate being destroyed must leave the surviving manager's pointer alone.
    if (Instance == this) Instance = nullptr;
}

// ---- banner

void AdsManager::RequestBanner() {
    // Test mode overwrites the configured id itself, and the view takes its id when it is created,
    // so this has to come before CreateBannerView.
    if (testMode) BannerId = kTestBannerId;
    SendAdEvent("Request", "Banner");
    // An existing view is kept and only given a new load; a view is missing before the first
    // request, after DestroyBannerView, or when no network was found.
    if (!bannerView) CreateBannerView();
    Log::Info("Loading banner ad.");
    if (bannerView) bannerView->LoadAd();
}

void AdsManager::CreateBannerView() {
    Log::Info("Creating banner view");
    // The old view is destroyed before its pointer is replaced, so two banners are never held at
    // once.
    if (bannerView) DestroyBannerView();
    ads::AdNetwork* network = Network();
    if (!network) return;
    bannerView = network->CreateBannerView(BannerId);
    // The handlers are set before RequestBanner calls LoadAd, so the first answer finds them in
    // place. A loaded banner shows itself; no caller has to ask for it.
    bannerView->OnBannerAdLoaded = WhileAlive(*this, [](AdsManager& m) {
        m.SendAdEvent("Loaded", "Banner");
        m.ShowBanner();
    });
    bannerView->OnAdFullScreenContentClosed = WhileAlive(*this, [](AdsManager& m) { m.SetIsBannerShowing(false); });
    bannerView->OnAdFullScreenContentOpened = [] {};
}

void AdsManager::DestroyBannerView() {
    if (!bannerView) return;
    Log::Info("Destroying banner view.");
    bannerView->Destroy();
    bannerView.reset();
}

void AdsManager::ShowBanner() {
    SendAdEvent("Show", "Banner");
    Log::Info("AdsLogs_ShowingBanner");
    if (!bannerView) return;
    bannerView->Show();
    // Reached only with a view, so a call made before any view exists leaves the saved flag as it
    // was.
    SetIsBannerShowing(true);
}

void AdsManager::HideBanner() {
    Log::Info("AdsLogs_HideBanner");
    if (bannerView) {
        bannerView->Hide();
        SendAdEvent("Undefined", "Banner");
    }
    // Cleared even without a view, so a flag saved as true can't outlive the banner it described.
    SetIsBannerShowing(false);
}

// ---- interstitial

void AdsManager::RequestInterstitial() {
    if (testMode) InterstitialId = kTestInterstitialId;
    // The old ad is released before the new load starts. From here until the answer arrives the
    // slot is empty and HasInterstitial reports false.
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.reset();
    Log::Info("Loading the interstitial ad.");
    ads::AdNetwork* network = Network();
    if (!network) return;
    network->Load(ads::AdFormat::Interstitial, InterstitialId,
                  WhileAlive(*this, [](AdsManager& m, std::shared_ptr<ads::FullScreenAd> ad, const std::string& error) {
                      // A null ad means the load failed. No retry starts here, which avoids a
                      // tight loop while the network is down; the next HasInterstitial call
                      // requests again.
                      if (!ad) {
                          Log::Error("interstitial ad failed to load an ad with error : {}", error);
                          return;
                      }
                      m.SendAdEvent("Loaded", "Interstitial");
                      // Both ways an ad can end lead to a fresh request. They are attached before
                      // the ad enters the slot, so it can't be shown without its reload in place.
                      ad->OnAdFullScreenContentClosed = WhileAlive(m, [](AdsManager& self) {
                          Log::Info("Interstitial Ad full screen content closed.");
                          self.RequestInterstitial();
                      });
                      ad->OnAdFullScreenContentFailed = WhileAlive(m, [](AdsManager& self, const std::string& why) {
                          Log::Error("Interstitial ad failed to open full screen content with error : {}", why);
                          self.RequestInterstitial();
                      });
                      Log::Info("Interstitial ad loaded with response : {}", ad->GetResponseInfo());
                      // Two loads can overlap, for example when HasInterstitial is called twice
                      // before the first answer. The slot then already holds the first ad when the
                      // second arrives, and the first is destroyed so that one remains.
                      if (m.interstitialAd) m.interstitialAd->Destroy();
                      m.interstitialAd = std::move(ad);
                  }));
}

// More than a query: when nothing can be shown it starts a new load, which also drops a held ad
// that can no longer be shown. The answer is still false for this call.
bool AdsManager::HasInterstitial() {
    if (interstitialAd && interstitialAd->CanShowAd()) return true;
    Log::Info("AdsLogs_InterstitialNotLoaded");
    RequestInterstitial();
    return false;
}

void AdsManager::ShowInterstitial() { Show_Interstitial(); }

void AdsManager::Show_Interstitial() {
    // Quietly does nothing when no ad can be shown, and starts no load; OnLoading goes through
    // HasInterstitial first to get that.
    if (!interstitialAd || !interstitialAd->CanShowAd()) return;
    Log::Info("AdsLogs_ShowingInterstital");
    interstitialAd->Show();
    SendAdEvent("Show", "Interstitial");
}

void AdsManager::OnLoading() {
    if (HasInterstitial()) Show_Interstitial();
}

// ---- rewarded and rewarded interstitial

void AdsManager::WatchRewardedClose(ads::FullScreenAd& ad, void (AdsManager::*request)()) {
    // The request is a member pointer so that each format reloads its own slot. It runs before the
    // event is raised, so handlers find the finished ad already released and a new load asked for.
    ad.OnAdFullScreenContentClosed = WhileAlive(*this, [request](AdsManager& m) {
        Log::Info("Rewarded Ad full screen content closed.");
        (m.*request)();
        m.onRewardedVideoClosed.Raise();
    });
    // An ad that fails to open is treated as closed: without the event, a caller waiting for a
    // reward would stay subscribed and be paid by a later video.
    ad.OnAdFullScreenContentFailed = WhileAlive(*this, [request](AdsManager& m, const std::string& why) {
        Log::Error("Rewarded ad failed to open full screen content with error : {}", why);
        (m.*request)();
        m.onRewardedVideoClosed.Raise();
    });
}

void AdsManager::RequestRewardBasedVideo() {
    if (testMode) RewardedVideoId = kTestRewardedId;
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
    SendAdEvent("Request", "RewardedVideo");
    Log::Info("Loading the rewarded ad.");
    ads::AdNetwork* network = Network();
    if (!network) return;
    network->Load(ads::AdFormat::Rewarded, RewardedVideoId,
                  WhileAlive(*this, [](AdsManager& m, std::shared_ptr<ads::FullScreenAd> ad, const std::string& error) {
                      if (!ad) {
                          Log::Error("Rewarded ad failed to load an ad with error : {}", error);
                          return;
                      }
                      m.SendAdEvent("Loaded", "RewardedVideo");
                      // Wired before the ad is stored, with this method as the reload, so closing
                      // a rewarded ad never touches the rewarded interstitial slot.
                      m.WatchRewardedClose(*ad, &AdsManager::RequestRewardBasedVideo);
                      Log::Info("Rewarded ad loaded with response : {}", ad->GetResponseInfo());
                      if (m.rewardedAd) m.rewardedAd->Destroy();
                      m.rewardedAd = std::move(ad);
                  }));
}

void AdsManager::RequestRewardedInterstitial() {
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd.reset();
    SendAdEvent("Request", "Undefined");
    Log::Info("Loading the rewarded interstitial ad.");
    ads::AdNetwork* network = Network();
    if (!network) return;
    network->Load(ads::AdFormat::RewardedInterstitial, rewardedInterstitial,
                  WhileAlive(*this, [](AdsManager& m, std::shared_ptr<ads::FullScreenAd> ad, const std::string& error) {
                      if (!ad) {
                          Log::Error("rewarded interstitial ad failed to load an ad with error : {}", error);
                          return;
                      }
                      m.SendAdEvent("Loaded", "Undefined");
                      Log::Info("Rewarded interstitial ad loaded with response : {}", ad->GetResponseInfo());
                      m.WatchRewardedClose(*ad, &AdsManager::RequestRewardedInterstitial);
                      // As with the other formats, an ad left by an overlapping load is destroyed
                      // before its pointer is replaced.
                      if (m.rewardedInterstitialAd) m.rewardedInterstitialAd->Destroy();
                      m.rewardedInterstitialAd = std::move(ad);
                  }));
}

bool AdsManager::IsRewardedAdReady() {
    // Either format counts, and holding an ad is enough here. Whether it can still be shown is
    // decided in ShowRewardedAd, which raises onRewardedVideoClosed if neither can.
    if (rewardedAd || rewardedInterstitialAd) return true;
    RequestRewardBasedVideo();
    RequestRewardedInterstitial();
    return false;
}

void AdsManager::ShowRewardedAd() {
    // Both formats pay through the same callback, so subscribers to onRewardedVideoResult don't
    // learn which one was shown.
    const auto reward = WhileAlive(*this, [](AdsManager& m) { m.RewardUser(); });
    // The rewarded ad goes first and the rewarded interstitial is the fallback. If the first is
    // held but CanShowAd is false and the second can be shown, the second opens.
    if (rewardedAd && rewardedAd->CanShowAd()) {
        rewardedAd->Show(reward);
        SendAdEvent("Show", "RewardedVideo");
    } else if (rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd()) {
        rewardedInterstitialAd->Show(reward);
        SendAdEvent("Show", "Video");
    } else {
        Log::Info("AdsLogs_RewardBasedVideoNotLoaded");
        RequestRewardBasedVideo();
        // Nothing opened: whoever waits for this video's reward can stop waiting.
        onRewardedVideoClosed.Raise();
    }
}

void AdsManager::RewardUser() {
    Log::Info("reward given");
    if (onRewardedVideoResult.HandlerCount() > 0) onRewardedVideoResult.Raise();
}

void AdsManager::ShowRewardedInterstitialAd() {
    // Shows this format alone, with no fallback to the rewarded ad and no closing event when the
    // slot is empty.
    if (!rewardedInterstitialAd) return;
    rewardedInterstitialAd->Show(WhileAlive(*this, [](AdsManager& m) {
        if (m.onRewardedVideoResult.HandlerCount() > 0) m.onRewardedVideoResult.Raise();
    }));
}

// ---- app-open

void AdsManager::LoadAppOpenAd() {
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
    Log::Info("Loading the app open ad.");
    ads::AdNetwork* network = Network();
    if (!network) return;
    network->Load(ads::AdFormat::AppOpen, appOpenAdId,
                  WhileAlive(*this, [](AdsManager& m, std::shared_ptr<ads::FullScreenAd> ad, const std::string& error) {
                      if (!ad) {
                          Log::Error("app open ad failed to load an ad with error : {}", error);
                          return;
                      }
                      m.SendAdEvent("Request", "OfferWall");
                      Log::Info("App open ad loaded with response : {}", ad->GetResponseInfo());
                      // The lifetime runs from the load's answer, not from the request: an ad that
                      // arrives at 10:00 counts as available until just before 14:00.
                      m.appOpenAdExpireTime = std::chrono::system_clock::now() + kAppOpenLifetime;
                      // These handlers only log and capture nothing, so they need no WhileAlive;
                      // the two below call back into the manager and do.
                      ad->OnAdPaid = [](int64_t value, const std::string& currency) {
                          Log::Info("App open ad paid {} {}.", value, currency);
                      };
                      ad->OnAdImpressionRecorded = [] { Log::Info("App open ad recorded an impression."); };
                      ad->OnAdClicked = [] { Log::Info("App open ad was clicked."); };
                      ad->OnAdFullScreenContentOpened = [] { Log::Info("App open ad full screen content opened."); };
                      ad->OnAdFullScreenContentClosed = WhileAlive(m, [](AdsManager& self) {
                          Log::Info("App open ad full screen content closed.");
                          self.LoadAppOpenAd();
                      });
                      ad->OnAdFullScreenContentFailed = WhileAlive(m, [](AdsManager& self, const std::string& why) {
                          Log::Error("App open ad failed to open full screen content with error : {}", why);
                          self.LoadAppOpenAd();
                      });
                      if (m.appOpenAd) m.appOpenAd->Destroy();
                      m.appOpenAd = std::move(ad);
                  }));
}

bool AdsManager::IsAdAvailable() const {
    // All three must hold: an ad in the slot, the network willing to show it, and the lifetime not
    // over. At the exact expiry time the ad is already unavailable.
    return appOpenAd && appOpenAd->CanShowAd() && std::chrono::system_clock::now() < appOpenAdExpireTime;
}

void AdsManager::ShowAppOpenAd() {
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        Log::Error("App open ad is not ready yet.");
        return;
    }
    Log::Info("Showing app open ad.");
    appOpenAd->Show();
    SendAdEvent("Show", "OfferWall");
}

void AdsManager::RegisterEvent() {
    ads::AdNetwork* network = Network();
    // A nonzero id means the handler is already in place, so repeated calls don't make one state
    // change run it twice.
    if (!network || appStateSubscription_.get()) return;
    appStateSubscription_.get() = network->appStateChanged.Subscribe(
        WhileAlive(*this, [](AdsManager& m, ads::AppState state) { m.OnAppStateChanged(state); }));
}

void AdsManager::OnAppStateChanged(ads::AppState state) {
    Log::Info("App State changed to : {}", ads::AppStateName(state));
    // Only a return to the foreground acts. If the ad is missing or expired, this return loads a
    // new one without showing it, ready for a later return.
    if (state != ads::AppState::Foreground) return;
    if (IsAdAvailable())
        ShowAppOpenAd();
    else
        LoadAppOpenAd();
}

SNOWROLL_REGISTER(AdsManager,
                  {SNOWROLL_FIELD(AdsManager, BannerId), SNOWROLL_FIELD(AdsManager, InterstitialId),
                   SNOWROLL_FIELD(AdsManager, RewardedVideoId), SNOWROLL_FIELD(AdsManager, appOpenAdId),
                   SNOWROLL_FIELD(AdsManager, rewardedInterstitial), SNOWROLL_FIELD(AdsManager, testMode)},
                  {SNOWROLL_METHOD(AdsManager, ShowBanner), SNOWROLL_METHOD(AdsManager, HideBanner),
                   SNOWROLL_METHOD(AdsManager, ShowInterstitial), SNOWROLL_METHOD(AdsManager, OnLoading),
                   SNOWROLL_METHOD(AdsManager, RegisterEvent)})

}  // namespace snowroll
