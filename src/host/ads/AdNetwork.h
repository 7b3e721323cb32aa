#pragma once
// A stand-in for a mobile ad network, behaving as the real ones do as far as
// the game can tell: initialisation, a banner view and full-screen ads
// (interstitial, rewarded, rewarded interstitial, app-open) that load after a
// latency, succeed or fail, show, pay their reward when watched to the end and
// close. Whether ads fill, fail or close early comes from AdSettings. Every
// callback runs on the main thread, at the start of a frame.
//
// A full-screen ad on screen is a card over the whole interface with a
// countdown and a close button; the game stands still under it (time scale 0)
// and gets its time back when it closes. The shown banner takes a strip at the
// bottom of the screen (BannerHeight).
//
// Whoever subscribes callbacks that reach into scene objects guards them with
// a Ref, so a callback arriving after its owner was freed does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ads/AdSettings.h"
#include "host/core/Event.h"
#include "host/core/World.h"

namespace snowroll::ads {

enum class AppState { Foreground, Background };
const char* AppStateName(AppState state);

class AdNetwork;

class FullScreenAd {
public:
    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    // Loaded, never shown, not destroyed, and nothing else on screen.
    bool CanShowAd() const;
    // Opens the ad. A rewarded kind calls onReward once when watched to the end.
    void Show(std::function<void()> onReward = {});
    void Destroy();
    bool destroyed() const { return destroyed_; }
    std::string GetResponseInfo() const;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void(int64_t valueMicros, const std::string& currency)> OnAdPaid;

private:
    friend class AdNetwork;
    AdNetwork* network_ = nullptr;
    AdFormat format_ = AdFormat::Interstitial;
    std::string unitId_;
    int serial_ = 0;
    bool shown_ = false;
    bool destroyed_ = false;
};

class BannerView {
public:
    const std::string& unitId() const { return unitId_; }
    // Loads an ad into the view: OnBannerAdLoaded or OnBannerAdLoadFailed follows.
    void LoadAd();
    void Show();
    void Hide();
    void Destroy();
    bool loaded() const { return loaded_; }
    // Shown, loaded and not destroyed: what takes the strip at the bottom.
    bool visible() const { return visible_ && loaded_ && !destroyed_; }

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const std::string& error)> OnBannerAdLoadFailed;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;

private:
    friend class AdNetwork;
    AdNetwork* network_ = nullptr;
    std::string unitId_;
    bool loaded_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
};

class AdNetwork : public WorldSystem {
public:
    // The standard banner: 50 points tall, 150 reference pixels.
    static constexpr float kBannerHeight = 150;

    explicit AdNetwork(World& world);
    ~AdNetwork() override;

    // What every network made from now on starts with (the command line's --ads).
    static void SetDefaultSettings(const AdSettings& settings);
    static const AdSettings& DefaultSettings();
    void Configure(const AdSettings& settings);
    const AdSettings& settings() const { return settings_; }

    void Initialize(std::function<void()> onInitialized);
    bool initialized() const { return initialized_; }

    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, const std::string& error)>;
    // A banner format is refused: banners load through their view.
    void Load(AdFormat format, const std::string& unitId, LoadCallback done);
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId);

    // The app going to the background and back (window focus, tests).
    Event<AppState> appStateChanged;
    void SetAppState(AppState state);
    AppState appState() const { return appState_; }

    // The full-screen ad on screen, if any, and the viewer's close button.
    const FullScreenAd* Showing() const { return showing_.get(); }
    float SecondsLeft() const;
    void CloseShowing();
    // Reference pixels the shown banner takes at the bottom of the screen.
    float BannerHeight() const;

    int LoadsRequested(AdFormat format) const { return requested_[static_cast<int>(format)]; }
    int RewardsPaid() const { return rewardsPaid_; }

    void BeginFrame() override;

private:
    friend class FullScreenAd;
    friend class BannerView;
    struct Pending {
        double due;
        std::function<void()> run;
    };

    void After(double seconds, std::function<void()> run);
    // The outcome of one load: empty for an ad, else the error text.
    std::string DrawLoadOutcome(AdFormat format);
    float Draw();
    void Open(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onReward);
    void Finish(bool watchedToEnd);
    double Now() const { return world_.clock().unscaledTime; }

    World& world_;
    AdSettings settings_;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void()>> onInitialized_;
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<FullScreenAd>> ads_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    uint32_t drawState_;
    int serial_ = 0;
    int requested_[kFormatCount] = {};
    int rewardsPaid_ = 0;
    AppState appState_ = AppState::Foreground;

    std::shared_ptr<FullScreenAd> showing_;
    std::function<void()> onReward_;
    double showingEnds_ = 0;
    double closesEarlyAt_ = -1;
    float heldTimeScale_ = 1;
    Ref<GameObject> card_;
    Ref<GameObject> bannerStrip_;
};

}  // namespace snowroll::ads
