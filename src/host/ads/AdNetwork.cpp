/*
 * Simulates ads on a queue of timed callbacks: After stores work with a due time, and BeginFrame
 * runs what is due, then ends the shown ad if its time has come and brings the banner strip in
 * line with the views. Callers own the ads and banner views; the network keeps weak pointers,
 * except for showing_, which holds the ad on screen from Open to Finish. Times come from the
 * unscaled clock, because Open stops the scaled one.
 */
#include "host/ads/AdNetwork.h"

#include <fmt/format.h>
#include <algorithm>

#include "host/ads/AdCard.h"
#include "host/core/Log.h"

namespace snowroll::ads {
namespace {

// Each network copies these when it is constructed, so changing them later affects only networks
// made afterwards.
AdSettings& Defaults() {
    static AdSettings defaults;
    return defaults;
}

bool IsRewarded(AdFormat format) { return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial; }

// What one impression earns, in millionths of a dollar, by format.
int64_t ImpressionValueMicros(AdFormat format) { return IsRewarded(format) ? 12000 : 4000; }

}  // namespace

const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

// ---- full-screen ads

bool FullScreenAd::CanShowAd() const { return network_ && !shown_ && !destroyed_ && !network_->showing_; }

// Open needs shared ownership, so the ad looks up its own shared pointer in the network's list. A
// destroyed ad or one without a network returns silently, while one already shown or blocked by
// another goes on to Open, which reports the failure.
void FullScreenAd::Show(std::function<void()> onReward) {
    if (!network_ || destroyed_) return;
    std::shared_ptr<FullScreenAd> self;
    for (const auto& weak : network_->ads_)
        if (auto ad = weak.lock(); ad.get() == this) self = ad;
    if (!self) return;
    network_->Open(self, std::move(onReward));
}

// This only blocks later shows; an ad already on screen stays until Finish.
void FullScreenAd::Destroy() { destroyed_ = true; }

std::string FullScreenAd::GetResponseInfo() const {
    return fmt::format("{{ network: stand-in, format: {}, unit: {}, response: {} }}", FormatName(format_), unitId_,
                       serial_);
}

// ---- banners

void BannerView::LoadAd() {
    if (!network_ || destroyed_) return;
    AdNetwork& network = *network_;
    ++network.requested_[static_cast<int>(AdFormat::Banner)];
    // The outcome is drawn at the request and delivered after the latency, so the random sequence
    // follows the order of requests and not that of arrivals.
    const std::string error = network.DrawLoadOutcome(AdFormat::Banner);
    BannerView* self = this;
    std::weak_ptr<BannerView> alive;
    for (const auto& weak : network.banners_)
        if (auto banner = weak.lock(); banner.get() == self) alive = banner;
    network.After(network.settings_.Of(AdFormat::Banner).loadSeconds, [alive, error] {
        const auto banner = alive.lock();
        // A view released or destroyed during the wait gets neither callback.
        if (!banner || banner->destroyed_) return;
        if (!error.empty()) {
            if (banner->OnBannerAdLoadFailed) banner->OnBannerAdLoadFailed(error);
            return;
        }
        banner->loaded_ = true;
        if (banner->OnBannerAdLoaded) banner->OnBannerAdLoaded();
    });
}

void BannerView::Show() {
    if (!destroyed_) visible_ = true;
}

void BannerView::Hide() { visible_ = false; }

void BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
}

// ---- the network

AdNetwork::AdNetwork(World& world) : world_(world), settings_(Defaults()), drawState_(Defaults().seed) {}

AdNetwork::~AdNetwork() {
    // Ads and views can outlive the network; with the pointer cleared, their later Show and LoadAd
    // calls return early.
    for (const auto& weak : ads_)
        if (auto ad = weak.lock()) ad->network_ = nullptr;
    for (const auto& weak : banners_)
        if (auto banner = weak.lock()) banner->network_ = nullptr;
}

void AdNetwork::SetDefaultSettings(const AdSettings& settings) { Defaults() = settings; }

const AdSettings& AdNetwork::DefaultSettings() { return Defaults(); }

void AdNetwork::Configure(const AdSettings& settings) {
    settings_ = settings;
    // Reseeding restarts the random sequence. Loads already queued keep their drawn outcome and
    // due time.
    drawState_ = settings.seed;
}

void AdNetwork::Initialize(std::function<void()> onInitialized) {
    if (onInitialized) onInitialized_.push_back(std::move(onInitialized));
    // Once initialised, a new callback waits for the next BeginFrame. A call made during
    // initialisation only joins the list, and the timer already running serves it.
    if (initialized_) {
        After(0, [this] {
            // The list is emptied before the calls, since a callback may call Initialize again and
            // add to it while the loop runs. Of two late calls in one frame, the first timer
            // serves both and the second finds nothing.
            auto callbacks = std::move(onInitialized_);
            onInitialized_.clear();
            for (auto& callback : callbacks) callback();
        });
        return;
    }
    if (initializing_) return;
    initializing_ = true;
    After(settings_.initSeconds, [this] {
        initialized_ = true;
        initializing_ = false;
        auto callbacks = std::move(onInitialized_);
        onInitialized_.clear();
        for (auto& callback : callbacks) callback();
    });
}

void AdNetwork::Load(AdFormat format, const std::string& unitId, LoadCallback done) {
    if (format == AdFormat::Banner) {
        Log::Error("ads: banners load through their view, not as a full-screen ad (unit \"{}\")", unitId);
        // Even a refusal goes through the queue, so done is not called before Load returns.
        After(0, [done] {
            if (done) done(nullptr, "A banner is not a full-screen format.");
        });
        return;
    }
    ++requested_[static_cast<int>(format)];
    const std::string error = DrawLoadOutcome(format);
    After(settings_.Of(format).loadSeconds, [this, format, unitId, error, done] {
        if (!error.empty()) {
            if (done) done(nullptr, error);
            return;
        }
        auto ad = std::make_shared<FullScreenAd>();
        ad->network_ = this;
        ad->format_ = format;
        ad->unitId_ = unitId;
        ad->serial_ = ++serial_;
        // Dropping entries whose ads are gone keeps the list from growing with each load.
        std::erase_if(ads_, [](const std::weak_ptr<FullScreenAd>& weak) { return weak.expired(); });
        ads_.push_back(ad);
        // The list holds only a weak pointer, so unless done keeps a copy, the ad is freed when
        // this callback ends.
        if (done) done(ad, "");
    });
}

std::shared_ptr<BannerView> AdNetwork::CreateBannerView(const std::string& unitId) {
    auto banner = std::make_shared<BannerView>();
    banner->network_ = this;
    banner->unitId_ = unitId;
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& weak) { return weak.expired(); });
    // The caller's pointer is the only lasting owner: once it is dropped, the view no longer
    // counts in BannerHeight.
    banners_.push_back(banner);
    return banner;
}

void AdNetwork::SetAppState(AppState state) {
    if (state == appState_) return;
    appState_ = state;
    appStateChanged.Raise(state);
}

float AdNetwork::SecondsLeft() const {
    // The end may pass before BeginFrame closes the ad, so the difference is clamped at zero.
    return showing_ ? static_cast<float>(std::max(0.0, showingEnds_ - Now())) : 0.0f;
}

void AdNetwork::CloseShowing() {
    // Pressing close pays only if the time is up: opened at 10 with a 5-second video, closing at
    // 14.9 pays nothing and closing at 15 pays.
    if (showing_) Finish(Now() >= showingEnds_);
}

float AdNetwork::BannerHeight() const {
    for (const auto& weak : banners_)
        if (auto banner = weak.lock(); banner && banner->visible()) return kBannerHeight;
    return 0;
}

void AdNetwork::BeginFrame() {
    // Due callbacks in the order they were asked for; one may ask for more.
    const double now = Now();
    std::vector<Pending> due, later;
    // Due entries are moved out before any runs, so a callback can call After without disturbing
    // this loop. What it adds waits for a later frame, even with a delay of 0.
    for (Pending& p : pending_) (p.due <= now ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    // Earlier due times run first, and the stable sort keeps equal ones in the order of request.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (Pending& p : due) p.run();

    if (showing_) {
        // Early closing is tested first: if one long frame passes both times, the ad still ends
        // without its reward. A negative time means no early close.
        if (closesEarlyAt_ >= 0 && Now() >= closesEarlyAt_)
            Finish(false);
        else if (Now() >= showingEnds_)
            Finish(true);
    }
    const bool bannerShown = BannerHeight() > 0;
    // One strip serves any number of visible views, and it is made again if the old one is gone.
    if (bannerShown && !bannerStrip_.Get()) bannerStrip_ = &MakeBannerStrip(world_, kBannerHeight);
    if (!bannerShown && bannerStrip_.Get()) {
        GameObject::Destroy(bannerStrip_.Get());
        bannerStrip_ = nullptr;
    }
}

void AdNetwork::After(double seconds, std::function<void()> run) {
    pending_.push_back({Now() + seconds, std::move(run)});
}

float AdNetwork::Draw() {
    // splitmix32: the network's draws never move the game's own random stream.
    uint32_t z = (drawState_ += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    z ^= z >> 16;
    // The top 24 bits over 2^24 fit a float exactly and give at least 0 and less than 1, so a
    // "below the rate" test never passes at rate 0 and always passes at rate 1.
    return static_cast<float>(z >> 8) / static_cast<float>(1u << 24);
}

std::string AdNetwork::DrawLoadOutcome(AdFormat format) {
    const FormatBehaviour& behaviour = settings_.Of(format);
    // An error uses one draw and any other outcome two, so changing the error rate also shifts the
    // draws that follow.
    if (Draw() < behaviour.errorRate) return "Network error: the ad server could not be reached.";
    if (Draw() >= behaviour.fillRate) return "No fill.";
    return "";
}

void AdNetwork::Open(const std::shared_ptr<FullScreenAd>& ad, std::function<void()> onReward) {
    const std::weak_ptr<FullScreenAd> weak = ad;
    // Failures are queued and hold the ad weakly, so the callback does not run inside Show and is
    // dropped if the ad is gone.
    const auto fail = [this, weak](std::string error) {
        After(0, [weak, error] {
            if (auto a = weak.lock(); a && a->OnAdFullScreenContentFailed) a->OnAdFullScreenContentFailed(error);
        });
    };
    if (ad->shown_) return fail("The ad has already been shown.");
    if (showing_) return fail("Another ad is on screen.");
    // Marked before the draw below, so an ad that fails to open is used up, while one refused
    // because another is on screen can be shown later.
    ad->shown_ = true;
    if (Draw() < settings_.openFailRate) return fail("The ad could not open full screen.");

    showing_ = ad;
    // Dropping the callback for unrewarded kinds here spares Finish from checking the format.
    onReward_ = IsRewarded(ad->format_) ? std::move(onReward) : std::function<void()>{};
    showingEnds_ = Now() + settings_.videoSeconds;
    // The first draw decides whether to close early, the second when, always before 80% of the
    // video: with 10 seconds and a draw of 0.5, that is 4 seconds in.
    closesEarlyAt_ = Draw() < settings_.earlyCloseRate ? Now() + settings_.videoSeconds * 0.8 * Draw() : -1;
    // The scale must be saved before it is set to zero, so that Finish can restore it.
    heldTimeScale_ = world_.clock().timeScale;
    world_.SetTimeScale(0);
    card_ = &MakeAdCard(world_, *ad);
    After(0, [weak] {
        const auto a = weak.lock();
        if (!a) return;
        if (a->OnAdFullScreenContentOpened) a->OnAdFullScreenContentOpened();
        if (a->OnAdImpressionRecorded) a->OnAdImpressionRecorded();
        if (a->OnAdPaid) a->OnAdPaid(ImpressionValueMicros(a->format_), "USD");
    });
}

void AdNetwork::Finish(bool watchedToEnd) {
    // All state of the shown ad is cleared or moved into locals before any callback runs, so a
    // callback may show the next ad. The local pointer keeps this ad alive until its closed
    // callback.
    const std::shared_ptr<FullScreenAd> ad = std::move(showing_);
    showing_.reset();
    std::function<void()> reward = std::move(onReward_);
    onReward_ = {};
    if (GameObject* card = card_.Get()) GameObject::Destroy(card);
    card_ = nullptr;
    // If something else changed the time scale while the ad was up, that newer value stands.
    if (world_.clock().timeScale == 0) world_.SetTimeScale(heldTimeScale_);
    // The reward comes before the close, as the networks tell it.
    if (watchedToEnd && reward) {
        ++rewardsPaid_;
        reward();
    }
    if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
}

}  // namespace snowroll::ads
