/*
 * Runs an AdsManager against the test world's ad network and checks what it loads, shows, logs and
 * reports. Each test gives the network its settings text before the manager's first frame, because
 * that text decides how loads are answered. Answers arrive in later frames, so the tests step the
 * world between asking for an ad and looking for it. The results are read from three places: the
 * network's count of load requests, the captured log, and the ad events that the fixture collects
 * through an analytics listener.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/analytics/Analytics.h"
#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"
#include "match/SavedKeys.h"
#include "services/AdsManager.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

using ads::AdFormat;

class AdsManagerTest : public test::WorldFixture {
protected:
    void SetUp() override {
        // The fresh store is opened before the world is built, so saved flags such as the banner's
        // do not carry over from another test.
        PlayerPrefs::OpenInMemory();
        WorldFixture::SetUp();
        adListener =
            Analytics::AddAdListener([this](const AdEventRecord& e) { adEvents.push_back(e.action + " " + e.adType); });
    }
    void TearDown() override {
        // The listener captures the fixture, so it is removed first: events raised while the world
        // is torn down no longer reach it, and it cannot outlive the test.
        Analytics::RemoveAdListener(adListener);
        WorldFixture::TearDown();
    }
    // May be called again in the middle of a test: loads requested afterwards are answered by the
    // new settings. The text must parse, since the result is dereferenced unchecked.
    ads::AdNetwork& Network(const char* settings) {
        ads::AdNetwork& network = world->GetSystem<ads::AdNetwork>();
        network.Configure(*ads::ParseAdSettings(settings, nullptr));
        return network;
    }
    // A manager started on a network of these settings, its first loads answered.
    AdsManager& Started(const char* settings = "available") {
        Network(settings);
        AdsManager& manager = Make("AdsManager").AddComponent<AdsManager>();
        // The manager reads its unit ids when it starts, in the first frame, so setting them after
        // AddComponent is early enough.
        manager.BannerId = "banner";
        manager.InterstitialId = "interstitial";
        manager.RewardedVideoId = "rewarded";
        manager.appOpenAdId = "app-open";
        manager.rewardedInterstitial = "rewarded-interstitial";
        Frames(60);
        return manager;
    }
    // Counts requests, not ads received: a load that fails or finds nothing counts too.
    int Loads(AdFormat format) { return world->GetSystem<ads::AdNetwork>().LoadsRequested(format); }

    std::vector<std::string> adEvents;
    int adListener = 0;
};

TEST_F(AdsManagerTest, StartUpInitialisesThenLoadsEveryFormatInOrderAndShowsTheBanner) {
    LogCapture log;
    AdsManager& manager = Started();
    // Just these first three events are held to an order. The rest depend on when the answers
    // arrive, so they are looked for anywhere in the list.
    const std::vector<std::string> requests(adEvents.begin(), adEvents.begin() + 3);
    EXPECT_EQ(requests, (std::vector<std::string>{"Request RewardedVideo", "Request Undefined", "Request Banner"}));
    for (const char* line :
         {"Loading the interstitial ad.", "Loading the rewarded ad.", "Loading the rewarded interstitial ad.",
          "Loading the app open ad.", "Loading banner ad.", "Init Completed", "AdsLogs_ShowingBanner"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_TRUE(manager.interstitialAd && manager.rewardedAd && manager.rewardedInterstitialAd && manager.appOpenAd);
    EXPECT_TRUE(manager.isBannerShowing());
    // The saved flag tells what the manager believes; the height tells that the network really has
    // a banner up.
    EXPECT_EQ(world->GetSystem<ads::AdNetwork>().BannerHeight(), ads::AdNetwork::kBannerHeight);
    for (const char* e : {"Loaded Interstitial", "Loaded RewardedVideo", "Loaded Undefined", "Request OfferWall",
                          "Loaded Banner", "Show Banner"})
        EXPECT_NE(std::find(adEvents.begin(), adEvents.end(), e), adEvents.end()) << e;
}

TEST_F(AdsManagerTest, FailedLoadsAreLoggedWithTheirTextsAndNotRetried) {
    LogCapture log;
    AdsManager& manager = Started("failing");
    for (const char* line : {"interstitial ad failed to load an ad with error : Network error",
                             "Rewarded ad failed to load an ad with error : ",
                             "rewarded interstitial ad failed to load an ad with error : ",
                             "app open ad failed to load an ad with error : "})
        EXPECT_TRUE(log.ContainsError(line)) << line;
    // Passes when the flag is off or the network shows no banner; the two must not both say that
    // one is up.
    EXPECT_FALSE(manager.isBannerShowing() && world->GetSystem<ads::AdNetwork>().BannerHeight() > 0);
    // Two more seconds in which a retry would raise the count above the single load made at the
    // start.
    Frames(120);
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
}

TEST_F(AdsManagerTest, RewardedReadinessRequestsBothKindsOnlyWhenNeitherIsHeld) {
    AdsManager& manager = Started("missing");
    EXPECT_FALSE(manager.IsRewardedAdReady());
    // One load of each kind at the start found nothing, and asking for readiness requested each
    // once more, which makes two.
    EXPECT_EQ(Loads(AdFormat::Rewarded), 2);
    EXPECT_EQ(Loads(AdFormat::RewardedInterstitial), 2);

    Network("available");
    // Ads can be had now, but the answer needs some frames, so this call still says no and makes
    // the third request. Once the ad is held, asking again requests nothing and the count stays at
    // three.
    EXPECT_FALSE(manager.IsRewardedAdReady());
    Frames(60);
    EXPECT_TRUE(manager.IsRewardedAdReady());
    EXPECT_EQ(Loads(AdFormat::Rewarded), 3);
}

TEST_F(AdsManagerTest, TheRewardedAdComesBeforeTheRewardedInterstitialAndOnlyAGrantedRewardIsTold) {
    AdsManager& manager = Started("available,video=1");
    int paid = 0, closed = 0;
    manager.onRewardedVideoResult.Subscribe([&] { ++paid; });
    manager.onRewardedVideoClosed.Subscribe([&] { ++closed; });
    // Drops the start-up events, so that the list holds just what the show call reports.
    adEvents.clear();
    manager.ShowRewardedAd();
    EXPECT_EQ(adEvents, std::vector<std::string>{"Show RewardedVideo"});
    EXPECT_FALSE(manager.rewardedInterstitialAd->CanShowAd());  // one full-screen ad at a time
    // Seventy frames let the ad run to its end, which pays the reward and closes it. The ten
    // frames used further down are too few for that.
    Frames(70);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(closed, 1);

    // Closed early: no reward, and the handler stays until it removes itself.
    manager.rewardedAd.reset();
    adEvents.clear();
    manager.ShowRewardedAd();
    EXPECT_EQ(adEvents, std::vector<std::string>{"Show Video"});
    Frames(10);
    world->GetSystem<ads::AdNetwork>().CloseShowing();
    Frames(2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(manager.onRewardedVideoResult.HandlerCount(), 1u);

    LogCapture log;
    manager.rewardedAd.reset();
    manager.rewardedInterstitialAd.reset();
    // Earlier shows may have requested loads of their own, so the counts are taken afresh. With
    // neither kind held, the show call logs the lack and requests a rewarded ad, but no rewarded
    // interstitial.
    const int before = Loads(AdFormat::Rewarded), beforeInterstitial = Loads(AdFormat::RewardedInterstitial);
    manager.ShowRewardedAd();
    EXPECT_TRUE(log.Contains("AdsLogs_RewardBasedVideoNotLoaded"));
    EXPECT_EQ(Loads(AdFormat::Rewarded), before + 1);
    EXPECT_EQ(Loads(AdFormat::RewardedInterstitial), beforeInterstitial);
}

TEST_F(AdsManagerTest, ShowingAnInterstitialNeverRequestsWhileAskingForOneDoes) {
    AdsManager& manager = Started("missing");
    const int before = Loads(AdFormat::Interstitial);
    manager.ShowInterstitial();
    EXPECT_EQ(Loads(AdFormat::Interstitial), before);
    LogCapture log;
    EXPECT_FALSE(manager.HasInterstitial());
    EXPECT_TRUE(log.Contains("AdsLogs_InterstitialNotLoaded"));
    EXPECT_EQ(Loads(AdFormat::Interstitial), before + 1);

    Network("available,video=1");
    EXPECT_FALSE(manager.HasInterstitial());
    Frames(60);
    ASSERT_TRUE(manager.HasInterstitial());
    adEvents.clear();
    manager.ShowInterstitial();
    EXPECT_EQ(adEvents, std::vector<std::string>{"Show Interstitial"});
    Frames(70);  // closed: the next one is asked for at once
    // Three requests since the first count: one from HasInterstitial while nothing could be had,
    // one from the call after the network changed, and one when the shown ad closed. The call that
    // found an ad ready added none.
    EXPECT_EQ(Loads(AdFormat::Interstitial), before + 3);
}

TEST_F(AdsManagerTest, AnAppOpenAdPastItsFourHoursIsReplacedNotShownOnReturn) {
    AdsManager& manager = Started();
    const auto left = manager.appOpenAdExpireTime - std::chrono::system_clock::now();
    const double hours = std::chrono::duration<double>(left).count() / 3600;
    // The expiry is set when the ad loads, a little before this check. The tolerance of 0.01 hours
    // is 36 seconds, ample for the frames run since.
    EXPECT_NEAR(hours, 4.0, 0.01);
    manager.RegisterEvent();
    ads::AdNetwork& network = world->GetSystem<ads::AdNetwork>();

    // Moves the expiry into the past in place of waiting four hours. The next return to the
    // foreground must then show nothing and request one replacement.
    manager.appOpenAdExpireTime = std::chrono::system_clock::now() - std::chrono::seconds(1);
    const int before = Loads(AdFormat::AppOpen);
    network.SetAppState(ads::AppState::Background);
    network.SetAppState(ads::AppState::Foreground);
    EXPECT_EQ(network.Showing(), nullptr);
    EXPECT_EQ(Loads(AdFormat::AppOpen), before + 1);

    // The replacement arrives with an expiry of its own, so the second return shows it.
    Frames(60);
    network.SetAppState(ads::AppState::Background);
    network.SetAppState(ads::AppState::Foreground);
    ASSERT_NE(network.Showing(), nullptr);
    EXPECT_EQ(network.Showing()->format(), AdFormat::AppOpen);
}

TEST_F(AdsManagerTest, ShowingTheBannerBeforeItsViewExistsLeavesTheFlagAsItWas) {
    saved::isBannerShowing.Set(false);
    Network("available");
    AdsManager& manager = Make("AdsManager").AddComponent<AdsManager>();
    LogCapture log;
    // No frame has run since the component was added, so the manager has not started and has no
    // banner view. The call still reports its event and its log line, but must not set the saved
    // flag.
    manager.ShowBanner();
    EXPECT_EQ(adEvents, std::vector<std::string>{"Show Banner"});
    EXPECT_TRUE(log.Contains("AdsLogs_ShowingBanner"));
    EXPECT_FALSE(manager.isBannerShowing());
    manager.HideBanner();
    EXPECT_FALSE(manager.isBannerShowing());
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsAds) {
    AdsManager& first = Started();
    // A second hold on the same ad: if the newcomer made the first manager load again, the
    // pointers compared at the end would differ.
    const auto held = first.rewardedAd;
    // The reference reads as null once its object is destroyed, which is how the test sees the
    // second manager go.
    Ref<GameObject> second = &Make("AdsManager2");
    second->AddComponent<AdsManager>();
    Frames(1);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(AdsManager::Instance, &first);
    EXPECT_EQ(first.rewardedAd, held);
}

TEST_F(AdsManagerTest, TestModeOverwritesTheThreeUnitsForTheRestOfTheRun) {
    Network("available");
    AdsManager& manager = Make("AdsManager").AddComponent<AdsManager>();
    // Must be set before the first frame, since the ids are overwritten at the start, ahead of the
    // loads. The unit id of the ad held at the end confirms that order.
    manager.testMode = true;
    manager.BannerId = manager.InterstitialId = manager.RewardedVideoId = "scene";
    manager.appOpenAdId = manager.rewardedInterstitial = "scene";
    Frames(60);
    EXPECT_EQ(manager.BannerId, AdsManager::kTestBannerId);
    EXPECT_EQ(manager.InterstitialId, AdsManager::kTestInterstitialId);
    EXPECT_EQ(manager.RewardedVideoId, AdsManager::kTestRewardedId);
    EXPECT_EQ(manager.rewardedAd->unitId(), AdsManager::kTestRewardedId);
    // Test mode has no replacement for these two units, so they load with the ids the scene gave
    // them.
    EXPECT_EQ(manager.rewardedInterstitialAd->unitId(), "scene");
    EXPECT_EQ(manager.appOpenAd->unitId(), "scene");
}

}  // namespace
}  // namespace snowroll
