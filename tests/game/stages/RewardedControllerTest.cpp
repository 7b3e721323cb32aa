/*
 * Checks when a reward pad offers a video, what a watched video grants and when the pad hides, all
 * against a simulated ad network. The player stands still throughout; the tests build the pad
 * under it or move the pad's holder away and back to act out leaving and returning. SetUp leaves
 * videos loaded, so a test can go straight to building a pad and stepping until a video is on
 * screen.
 */
#include <gtest/gtest.h>

#include "game/support/PlayerRunnerFixture.h"
#include "host/analytics/Analytics.h"
#include "host/physics/Collider.h"
#include "player/PlayerController.h"
#include "services/AdsManager.h"
#include "services/RewardedOffer.h"
#include "stages/RewardedController.h"

namespace snowroll {
namespace {

class RewardedControllerTest : public test::PlayerRunnerFixture {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
        player = &BuildPlayer();
        match->playerController = player;
        // The network is configured before the AdsManager exists, so the manager's first loads
        // already meet these settings.
        Network("available,video=1,latency=0.1");
        ads = &Make("AdsManager").AddComponent<AdsManager>();
        Steps(30);  // the first videos are loaded
    }
    // Changes the one network of the world in place, so a test can call it again midway to alter
    // the supply. The string has to be one that ParseAdSettings accepts, because the result is
    // dereferenced directly.
    ads::AdNetwork& Network(const char* settings) {
        ads::AdNetwork& network = world->GetSystem<ads::AdNetwork>();
        network.Configure(*ads::ParseAdSettings(settings, nullptr));
        return network;
    }
    // A pad under the player, or far from it.
    RewardedController& BuildPad(RewardType type, bool underThePlayer = true) {
        holder = &Make("PadHolder");
        holder->transform().SetPosition({0, 0, underThePlayer ? 0.0f : 50.0f});
        GameObject& padObject = Make("Pad", holder);
        auto& trigger = padObject.AddComponent<BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {3, 3, 3};
        GameObject& button = Make("Button", &padObject);
        auto& renderer = button.AddComponent<MeshRenderer>();
        auto& pad = padObject.AddComponent<RewardedController>();
        pad.Button = &button;
        pad.ButtonRenderer = &renderer;
        pad.Green.name = "Green";
        pad.Yellow.name = "Yellow";
        pad.RewardedPadFields::Type = type;
        return pad;
    }
    // The trigger is 3 deep, so at 0 it covers z from -1.5 to 1.5 around the player, and at 50 it
    // is far out of reach.
    void MovePad(float z) { holder->transform().SetPosition({0, 0, z}); }
    ads::AdNetwork& network() { return world->GetSystem<ads::AdNetwork>(); }
    // Steps until a video is on screen (at most `steps`); how many it took.
    int StepsUntilAVideo(int steps) {
        for (int i = 1; i <= steps; ++i) {
            Steps(1);
            if (network().Showing()) return i;
        }
        // No video gives -1, which is why callers test for a result greater than 0.
        return -1;
    }

    PlayerController* player = nullptr;
    AdsManager* ads = nullptr;
    GameObject* holder = nullptr;
};

TEST_F(RewardedControllerTest, TheOfferComesOnTheFirstStepPastTheDelayAndOncePerVisit) {
    RewardedController& pad = BuildPad(RewardType::coin);
    EventCapture events;
    Steps(1);
    EXPECT_EQ(pad.ButtonRenderer->material.name, "Green");
    EXPECT_LT(pad.Button->transform().position().y, pad.UnpressedState.y - 0.49f);
    ASSERT_GT(StepsUntilAVideo(80), 0);
    EXPECT_GT(pad.stayTime, pad.delay);
    // One step earlier the stay had not yet passed the delay, so together with the line above this
    // pins the offer to the very first step past it.
    EXPECT_LE(pad.stayTime - test::PlayerRunnerFixture::kStep, pad.delay);
    EXPECT_EQ(events.Events(), std::vector<std::string>{"RV_OnTriggerStay"});

    network().CloseShowing();  // closed early: still on the pad, no second offer
    // Longer than the 80 steps within which the first offer had to come, so a repeated offer would
    // have shown up.
    Steps(120);
    EXPECT_EQ(network().Showing(), nullptr);
    EXPECT_FALSE(pad.canShowVideo);

    MovePad(50);  // stepping off re-arms it
    Steps(2);
    EXPECT_EQ(pad.stayTime, 0);
    EXPECT_TRUE(pad.canShowVideo);
    EXPECT_EQ(pad.ButtonRenderer->material.name, "Yellow");
    MovePad(0);
    EXPECT_GT(StepsUntilAVideo(80), 0);
    EXPECT_EQ(events.Events().size(), 2u);
}

TEST_F(RewardedControllerTest, OnlyTheBoostersGrantAnythingAndThenThePadIsGone) {
    struct Case {
        RewardType type;
        bool boosted, gone;
    };
    // The speed boost lasts 15 s, so it comes last.
    for (const Case& c : {Case{RewardType::coin, false, false}, Case{RewardType::ProtectionBooster, false, true},
                          Case{RewardType::SpeedBooster, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        BuildPad(c.type);
        ASSERT_GT(StepsUntilAVideo(80), 0);
        Steps(60);  // watched to the end
        // For the coin pad this shows that the network did pay, so the missing boost is the pad's
        // own decision.
        EXPECT_GT(network().RewardsPaid(), 0);
        EXPECT_EQ(player->IsSpeedBoosted, c.boosted);
        EXPECT_EQ(holder->activeSelf(), !c.gone);
        GameObject::Destroy(holder);
        Steps(200);  // the boost wears off; the next video loads
    }
}

TEST_F(RewardedControllerTest, ThePadHidesTheFrameTheVideoStopsBeingReadyEvenUnderThePlayer) {
    RewardedController& pad = BuildPad(RewardType::SpeedBooster);
    Steps(1);
    EXPECT_TRUE(pad.ButtonRenderer->enabled());
    EXPECT_TRUE(pad.Button->activeSelf());
    // The supply is cut before the two held videos are dropped, so that a reload cannot make the
    // pad ready again.
    Network("missing");
    ads->rewardedAd.reset();
    ads->rewardedInterstitialAd.reset();
    Steps(1);
    EXPECT_FALSE(pad.ButtonRenderer->enabled());
    EXPECT_FALSE(pad.Button->activeSelf());
    Steps(100);
    EXPECT_EQ(network().Showing(), nullptr);  // no offer without a video
}

TEST_F(RewardedControllerTest, APadVideoClosedEarlyNeverPaysOnAnotherOffersVideo) {
    BuildPad(RewardType::SpeedBooster);
    ASSERT_GT(StepsUntilAVideo(80), 0);
    network().CloseShowing();
    MovePad(50);
    Steps(30);
    int paid = 0;
    // This offer's video is watched to the end. Had the pad left its handler subscribed after the
    // early close, this payment would also boost the player and remove the pad.
    ASSERT_TRUE(RewardedOffer::Offer("RV_OnWatchAdForDoubleReward", [&] { ++paid; }));
    Steps(80);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(player->IsSpeedBoosted);
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(ads->onRewardedVideoResult.HandlerCount(), 0u);
}

TEST_F(RewardedControllerTest, WithoutAnAdsManagerThePadStaysHiddenAndNeverOffers) {
    GameObject::Destroy(&ads->gameObject());
    // The step lets the manager go before the pad is built, so the pad starts without one.
    Steps(1);
    RewardedController& pad = BuildPad(RewardType::SpeedBooster);
    Steps(100);
    EXPECT_FALSE(pad.ButtonRenderer->enabled());
    EXPECT_EQ(network().Showing(), nullptr);
}

}  // namespace
}  // namespace snowroll
