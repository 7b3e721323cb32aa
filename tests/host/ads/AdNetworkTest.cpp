/*
 * Drives the simulated ad network through its settings text, its load and show callbacks, and the
 * card and banner it puts in the world. Network() configures the network of the test's world,
 * LoadOne() ticks until a load answers, and Show() then opens an ad whose progress is followed
 * through its callbacks. Loads and videos take time, so the tests count frames, by default 1/60 s
 * each, to stand just before or just after an event. Only one full-screen ad can be open at a
 * time, and the game clock stands still while it is.
 */
#include <gtest/gtest.h>

#include "host/ads/AdCard.h"
#include "host/ads/AdNetwork.h"
#include "host/canvas/CanvasPointer.h"
#include "host/ui/Button.h"
#include "host/ui/InputField.h"
#include "host/ui/RectTransform.h"
#include "support/WorldFixture.h"

namespace snowroll::ads {
namespace {

// Parses settings a test expects to be valid. On a refusal it records the reason and goes on with
// defaults, so the test fails without reading an empty optional.
AdSettings Settings(const char* text) {
    std::string error;
    const auto settings = ParseAdSettings(text, &error);
    EXPECT_TRUE(settings) << error;
    return settings.value_or(AdSettings{});
}

TEST(AdSettingsTest, PresetsAndOverridesSetWhatTheySay) {
    // A bare key applies to every format and key.format to one: the preset's fill of 0 stays for
    // interstitials, fill.rewarded=1 lifts rewarded ads alone, and latency=2 reaches app-open ads
    // too.
    const AdSettings missing = Settings("missing,fill.rewarded=1,latency=2,earlyClose=0.5,video=7,seed=9");
    EXPECT_EQ(missing.Of(AdFormat::Interstitial).fillRate, 0);
    EXPECT_EQ(missing.Of(AdFormat::Rewarded).fillRate, 1);
    EXPECT_EQ(missing.Of(AdFormat::AppOpen).loadSeconds, 2);
    EXPECT_EQ(missing.earlyCloseRate, 0.5f);
    EXPECT_EQ(missing.videoSeconds, 7);
    EXPECT_EQ(missing.seed, 9u);
    const AdSettings failing = Settings("failing");
    EXPECT_EQ(failing.Of(AdFormat::Banner).errorRate, 1);
    EXPECT_EQ(failing.openFailRate, 1);
    EXPECT_EQ(Settings("slow").Of(AdFormat::Rewarded).loadSeconds, 5);
}

TEST(AdSettingsTest, BadTextIsRefusedWithItsReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each text breaks one rule, and the reason must name that rule. The value nan needs its own
    // refusal, since comparing it with either bound is false and a plain range check could let it
    // through.
    for (const Case& c :
         {Case{"plenty", "no preset"}, Case{"available,fill", "not key=value"},
          Case{"available,fill=lots", "not a number"}, Case{"available,fill=1.5", "within 0 and 1"},
          Case{"available,latency=-1", "within 0 and 3600"}, Case{"available,fill.video=1", "no ad format"},
          Case{"available,video.banner=1", "not set per format"}, Case{"available,speed=1", "unknown"},
          Case{"available,seed=1.5", "whole number"}, Case{"available,fill=nan", "not a number"}}) {
        std::string error;
        EXPECT_FALSE(ParseAdSettings(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

TEST(AdCardTest, TheCountdownSaysWhatTheViewerWaitsFor) {
    // Seconds are rounded up, so 4.2 shows 5 and the last number stays until the time is really
    // over; 1.0 stays 1, and 0 switches to the closing words.
    EXPECT_EQ(CountdownText(true, 4.2f), "Reward in 5");
    EXPECT_EQ(CountdownText(false, 1.0f), "Ends in 1");
    EXPECT_EQ(CountdownText(true, 0), "Reward earned");
    EXPECT_EQ(CountdownText(false, 0), "Closing");
}

class AdNetworkTest : public test::WorldFixture {
protected:
    // Returns the same network on each call within a test and only replaces its settings, so a
    // loop over cases can reconfigure it.
    AdNetwork& Network(const char* settings = "available") {
        AdNetwork& network = world->GetSystem<AdNetwork>();
        network.Configure(Settings(settings));
        return network;
    }
    // Loads one ad of the format and runs frames until its answer comes.
    std::shared_ptr<FullScreenAd> LoadOne(AdNetwork& network, AdFormat format, std::string* error = nullptr) {
        std::shared_ptr<FullScreenAd> loaded;
        bool answered = false;
        network.Load(format, "unit-1", [&](std::shared_ptr<FullScreenAd> ad, const std::string& why) {
            loaded = std::move(ad);
            answered = true;
            if (error) *error = why;
        });
        // Gives up after 600 frames, 10 s, so a lost answer fails the test instead of hanging it.
        // Settings used with this helper need a latency below that.
        for (int i = 0; i < 600 && !answered; ++i) world->Tick(1.0f / 60);
        EXPECT_TRUE(answered);
        return loaded;
    }
    // A root already marked destroyed does not count, even if the world still lists it.
    bool HasRoot(const char* name) {
        for (GameObject* root : world->Roots())
            if (root->name() == name && !root->isDestroyed()) return true;
        return false;
    }
};

TEST_F(AdNetworkTest, LoadsAnswerAfterTheirLatencyWithAnAdOrTheReason) {
    struct Case {
        const char* settings;
        const char* error;
    };
    for (const Case& c : {Case{"available,latency=0.5", ""}, Case{"missing,latency=0.5", "No fill."},
                          Case{"failing,latency=0.5", "Network error"}}) {
        SCOPED_TRACE(c.settings);
        AdNetwork& network = Network(c.settings);
        bool answered = false;
        std::shared_ptr<FullScreenAd> loaded;
        std::string error;
        network.Load(AdFormat::Interstitial, "unit-1", [&](std::shared_ptr<FullScreenAd> ad, const std::string& why) {
            answered = true;
            loaded = std::move(ad);
            error = why;
        });
        Frames(29);  // 0.48 s
        EXPECT_FALSE(answered);
        // 31 frames are about 0.52 s, past the 0.5 s latency.
        Frames(2);
        ASSERT_TRUE(answered);
        EXPECT_EQ(loaded != nullptr, std::string(c.error).empty());
        // An empty expected text is found in any string, so this line tests only the failing
        // cases; the line above covers the successful one.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (loaded) {
            EXPECT_TRUE(loaded->CanShowAd());
        }
    }
}

TEST_F(AdNetworkTest, ARewardedAdWatchedToTheEndPaysOnceBeforeItClosesAndTheGameStandsStillMeanwhile) {
    AdNetwork& network = Network("available,video=2");
    const auto ad = LoadOne(network, AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    std::vector<std::string> told;
    ad->OnAdFullScreenContentOpened = [&] { told.push_back("opened"); };
    ad->OnAdFullScreenContentClosed = [&] { told.push_back("closed"); };
    // A scale other than 1 shows that closing puts back the scale found at opening and not a fixed
    // 1.
    world->SetTimeScale(0.5f);
    ad->Show([&] { told.push_back("reward"); });
    EXPECT_FALSE(ad->CanShowAd());
    Frames(1);
    EXPECT_TRUE(HasRoot("AdCard"));
    EXPECT_EQ(world->clock().timeScale, 0);
    // Read once the card is up, so any later change would mean the game ran behind the ad.
    const double gameTime = world->clock().time;
    Frames(60);  // 1 s of the 2
    EXPECT_EQ(told, (std::vector<std::string>{"opened"}));
    EXPECT_EQ(world->clock().time, gameTime);
    // Together 123 frames, about 2.05 s, just past the video's 2 s. The video has to run on
    // unscaled time, as the world's time scale is 0 meanwhile.
    Frames(62);
    EXPECT_EQ(told, (std::vector<std::string>{"opened", "reward", "closed"}));
    EXPECT_EQ(network.RewardsPaid(), 1);
    EXPECT_EQ(world->clock().timeScale, 0.5f);
    EXPECT_FALSE(HasRoot("AdCard"));
    // An ad is used up by its first showing: a second Show() neither pays nor calls back, even
    // after more than the video's length.
    ad->Show([&] { told.push_back("reward again"); });
    Frames(200);
    EXPECT_EQ(network.RewardsPaid(), 1);
    EXPECT_EQ(told.back(), "closed");
}

TEST_F(AdNetworkTest, AnAdClosedBeforeItsEndPaysNothing) {
    struct Case {
        const char* settings;
        bool viewerCloses;
    };
    // The first case is closed by the viewer after half a second; in the second a rate of 1 makes
    // the network end the ad early by itself.
    for (const Case& c : {Case{"available,video=3", true}, Case{"available,video=3,earlyClose=1", false}}) {
        SCOPED_TRACE(c.settings);
        AdNetwork& network = Network(c.settings);
        const auto ad = LoadOne(network, AdFormat::RewardedInterstitial);
        ASSERT_TRUE(ad);
        bool paid = false, closed = false;
        ad->OnAdFullScreenContentClosed = [&] { closed = true; };
        ad->Show([&] { paid = true; });
        Frames(30);
        if (c.viewerCloses) network.CloseShowing();
        // With the 30 frames above this is about 3.8 s, longer than the 3 s video, so a reward
        // that was merely late would show up too.
        Frames(200);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(paid);
        EXPECT_EQ(world->clock().timeScale, 1);
    }
}

TEST_F(AdNetworkTest, AShowThatCannotOpenFailsAndLeavesTheGameRunning) {
    AdNetwork& network = Network("available,openFail=1");
    const auto ad = LoadOne(network, AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    std::string failed;
    ad->OnAdFullScreenContentFailed = [&](const std::string& error) { failed = error; };
    ad->Show();
    Frames(2);
    EXPECT_NE(failed.find("could not open"), std::string::npos);
    EXPECT_FALSE(HasRoot("AdCard"));
    EXPECT_EQ(world->clock().timeScale, 1);

    network.Configure(Settings("available"));
    // Both are loaded before either is shown, so the second is refused for the open ad and not for
    // lack of a load.
    const auto first = LoadOne(network, AdFormat::Interstitial), second = LoadOne(network, AdFormat::Interstitial);
    first->Show();
    EXPECT_FALSE(second->CanShowAd());  // one full-screen ad at a time
    second->OnAdFullScreenContentFailed = [&](const std::string& error) { failed = error; };
    second->Show();
    Frames(2);
    EXPECT_NE(failed.find("Another ad"), std::string::npos);
}

TEST_F(AdNetworkTest, TheCardTakesEveryTouchAndItsCloseButtonEndsTheAd) {
    auto& gameButton = Make("Play").AddComponent<Button>();
    auto& record = Make("Record").AddComponent<InputField>();
    gameButton.gameObject().AddComponent<RectTransform>();
    // A press on the game's button writes "played" into the record, which makes a touch that got
    // through the card visible.
    gameButton.onClick.push_back({&record.gameObject(), "InputField", "SetText", "played"});
    // Long enough that the video cannot end during the test, so only the close button can close
    // the ad.
    AdNetwork& network = Network("available,video=30");
    const auto ad = LoadOne(network, AdFormat::Interstitial);
    bool closed = false;
    ad->OnAdFullScreenContentClosed = [&] { closed = true; };
    ad->Show();
    Frames(1);

    const Vector2 screen{1080, 1920};
    CanvasPointer pointer;
    // The same point is tapped again after the ad has closed and then reaches the button, so the
    // card alone is what blocks it here.
    pointer.Down(*world, {540, 960}, screen);
    pointer.Up(*world, {540, 960}, screen);
    EXPECT_EQ(record.text, "");
    EXPECT_FALSE(closed);
    pointer.Down(*world, {980, 1820}, screen);  // the close button, top right
    pointer.Up(*world, {980, 1820}, screen);
    EXPECT_TRUE(closed);
    // The close callback comes with the release itself; the card's object is gone by the next
    // frame.
    Frames(1);
    EXPECT_FALSE(HasRoot("AdCard"));
    pointer.Down(*world, {540, 960}, screen);
    pointer.Up(*world, {540, 960}, screen);
    EXPECT_EQ(record.text, "played");
}

TEST_F(AdNetworkTest, AShownBannerTakesItsStripUntilHiddenOrDestroyed) {
    AdNetwork& network = Network("available,latency=0.2");
    const auto banner = network.CreateBannerView("banner-unit");
    bool loaded = false;
    banner->OnBannerAdLoaded = [&] { loaded = true; };
    // Showing before loading is remembered: the strip stays at 0 now and appears once the ad
    // arrives, without a second Show().
    banner->Show();
    EXPECT_EQ(network.BannerHeight(), 0);  // nothing loaded yet
    banner->LoadAd();
    // About 0.33 s, past the 0.2 s latency.
    Frames(20);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(network.BannerHeight(), AdNetwork::kBannerHeight);
    EXPECT_TRUE(HasRoot("AdBanner"));
    banner->Hide();
    Frames(2);
    EXPECT_EQ(network.BannerHeight(), 0);
    EXPECT_FALSE(HasRoot("AdBanner"));
    banner->Show();
    banner->Destroy();
    // No frame has run since Destroy(), so the strip must be given back at once.
    EXPECT_EQ(network.BannerHeight(), 0);

    network.Configure(Settings("missing"));
    const auto empty = network.CreateBannerView("banner-unit");
    std::string error;
    empty->OnBannerAdLoadFailed = [&](const std::string& why) { error = why; };
    empty->LoadAd();
    Frames(60);
    EXPECT_EQ(error, "No fill.");
}

TEST_F(AdNetworkTest, InitialisationAnswersEveryCallerOnceAndAppStatesAreToldOnChange) {
    AdNetwork& network = Network("available,init=0.3");
    int answers = 0;
    network.Initialize([&] { ++answers; });
    network.Initialize([&] { ++answers; });
    // Ten frames are about 0.17 s, before the 0.3 s are over; twenty are about 0.33 s, after them.
    // Both waiting callers are then answered.
    Frames(10);
    EXPECT_EQ(answers, 0);
    Frames(10);
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(network.initialized());
    // A caller that comes after initialisation is still answered, within one frame and without a
    // new wait.
    network.Initialize([&] { ++answers; });
    Frames(1);
    EXPECT_EQ(answers, 3);

    std::vector<AppState> states;
    network.appStateChanged.Subscribe([&](AppState state) { states.push_back(state); });
    network.SetAppState(AppState::Background);
    // Repeating the current state tells subscribers nothing, so the list below holds two entries,
    // not three.
    network.SetAppState(AppState::Background);
    network.SetAppState(AppState::Foreground);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

TEST_F(AdNetworkTest, AnAdOutlivingItsNetworkShowsNothing) {
    std::shared_ptr<FullScreenAd> ad = LoadOne(Network(), AdFormat::Rewarded);
    bool pending = false;
    world->GetSystem<AdNetwork>().Load(AdFormat::Rewarded, "u", [&](auto, const std::string&) { pending = true; });
    // Destroys the network while the test still holds the loaded ad and a second load is
    // unanswered. The ad must then refuse to show, and the waiting load is dropped without calling
    // back.
    world.reset();
    EXPECT_FALSE(ad->CanShowAd());
    ad->Show([] { FAIL() << "no network pays"; });
    EXPECT_FALSE(pending);
}

}  // namespace
}  // namespace snowroll::ads
