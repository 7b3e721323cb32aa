/*
 * Runs the rival-unlock meter on a simulated clock and checks its timing, its panel and what it
 * saves. A test builds the match and the meter's interface, starts the meter directly or through a
 * win, then steps frames until a condition holds and compares the seconds that passed. The fill is
 * read from the game, while the images, label and buttons are read from the interface that shows
 * it. The meter has to be built before it is started, because building it wires the interface,
 * loads the videos and puts the match into play.
 */
#include <functional>

#include "game/MatchFixture.h"
#include "host/ads/AdNetwork.h"
#include "host/ads/AdSettings.h"
#include "match/SavedKeys.h"
#include "services/AdsManager.h"
#include "wallet/GoldController.h"

namespace snowroll {
namespace {

// The match with the rival-unlock meter: four thumbnails, so skins 1 to 3
// are the ones it serves, all hidden at first.
class MeterTest : public test::MatchFixture {
protected:
    // Without settings no ads manager is made at all, so the meter has no video to offer. With
    // them, the network is configured before the manager is added, and the frames run below give
    // it time to load.
    GameController& MakeMeter(const char* adNetwork = nullptr) {
        if (adNetwork) {
            world->GetSystem<ads::AdNetwork>().Configure(*ads::ParseAdSettings(adNetwork, nullptr));
            Make("AdsManager").AddComponent<AdsManager>().RewardedVideoId = "rewarded";
        }
        GameController& match = MakeMatch();
        GameObject& canvas = ui->gameObject();
        panel = &Make("oppoPanel", &canvas);
        panel->SetActive(false);
        shadow = &Make("OppoShadow", panel).AddComponent<Image>();
        filler = &Make("OppoFiller", panel).AddComponent<Image>();
        label = &Make("OppoFillerText", panel).AddComponent<Text>();
        congratulations = &Make("Congratulations", panel);
        // The panel's optional parts start switched off, so finding one active later shows that
        // the meter switched it on.
        congratulations->SetActive(false);
        booster = &Make("WatchAdBoostButton", panel);
        booster->SetActive(false);
        noThanks = &Make("NoThanksButton", panel);
        noThanks->SetActive(false);
        ui->oppoPanel = panel;
        ui->OppoShadow = shadow;
        ui->OppoFiller = filler;
        ui->OppoFillerText = label;
        ui->OppofillerCongratulationsText = congratulations;
        ui->WatchAdBoostButton = booster;
        ui->NoThanksButton = noThanks;
        ui->OppoThumbnails = {"SkinThumb0", "SkinThumb1", "SkinThumb2", "SkinThumb3"};
        Make("Wallets").AddComponent<GoldController>();
        Frames(60);  // the first videos are loaded
        match.GameMode = Mode::Play;
        return match;
    }

    // Seconds of frames until the condition holds; -1 when it has not within the limit.
    double SecondsUntil(const std::function<bool()>& holds, double limit = 10) {
        // The condition is tested before the first frame, so one that already holds gives 0
        // seconds. The -1 of a timeout fails the near checks below as well as those that ask for
        // more than 0.
        const double start = world->clock().time;
        while (!holds()) {
            if (world->clock().time - start > limit) return -1;
            Frames(1);
        }
        return world->clock().time - start;
    }
    bool Completed() const { return completionPanel->activeSelf(); }
    // The game's own value, which can be set before a run to start the meter part filled.
    float Fill() const { return game->OppoFillAmount(); }

    GameObject* panel = nullptr;
    Image* shadow = nullptr;
    Image* filler = nullptr;
    Text* label = nullptr;
    GameObject* congratulations = nullptr;
    GameObject* booster = nullptr;
    GameObject* noThanks = nullptr;
};

// Conditions are polled once a frame, so each measured wait may be late by a frame or so; the
// tolerances are small multiples of this.
constexpr double kFrame = 1.0 / 60;

// The meter moves a quarter of its length a second: 0 to 0.5 takes 2 s, after 1 s of waiting for
// the panel.
TEST_F(MeterTest, HalfAMeterWithoutAnAdManagerFillsInTwoSecondsThenTheScreenFollowsBehindWhichTheMeterStays) {
    MakeMeter();
    ui->OnOppo(0.5f);
    EXPECT_EQ(filler->sprite, "SkinThumb1");
    EXPECT_EQ(shadow->sprite, "SkinThumb1Hidden");
    EXPECT_NEAR(SecondsUntil([&] { return panel->activeSelf(); }), 1, 2 * kFrame);
    // The comparison is exact, so the fill has to end on the target itself and not a step past it.
    EXPECT_NEAR(SecondsUntil([&] { return Fill() == 0.5f; }), 2, 2 * kFrame);
    EXPECT_FLOAT_EQ(filler->FillAmount(), 0.5f);
    EXPECT_EQ(label->text, "50 %");
    EXPECT_NEAR(SecondsUntil([&] { return Completed(); }), 1, 3 * kFrame);
    EXPECT_FALSE(booster->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(saved::PlayerSkinIsHidden(1).Get());
    EXPECT_FLOAT_EQ(saved::OppoFillAmount.Get(), 0.5f);
}

TEST_F(MeterTest, HalfAMeterWithAVideoOffersTheBoosterWhichTakesItTo80AndTheScreenComesTwoSecondsAfter) {
    MakeMeter("available,video=1,latency=0.1");
    ui->OnOppo(0.5f);
    // 1 s until the panel shows plus 2 s of filling.
    ASSERT_NEAR(SecondsUntil([&] { return Fill() == 0.5f; }), 3, 3 * kFrame);
    Frames(1);
    EXPECT_TRUE(booster->activeSelf());
    EXPECT_FALSE(noThanks->activeSelf());
    EXPECT_NEAR(SecondsUntil([&] { return noThanks->activeSelf(); }), 1, 3 * kFrame);
    // While the booster is on offer the screen has to wait for a choice, however long it takes.
    RunFor(3);  // the player takes their time
    EXPECT_FALSE(Completed());

    ui->OnOppoWatchAdBooster();
    EXPECT_TRUE(events.Contains("RV_OnOppoWatchAdBooster"));
    // The video has to play before the meter moves, so this only waits for the first movement and
    // sets no exact time.
    ASSERT_GT(SecondsUntil([&] { return Fill() > 0.5f; }), 0);
    EXPECT_FALSE(booster->activeSelf());
    EXPECT_FALSE(noThanks->activeSelf());
    // From 0.5 to 0.8 at a quarter a second is 1.2 s, less the frame already seen.
    EXPECT_NEAR(SecondsUntil([&] { return Fill() == 0.8f; }), 1.2, 3 * kFrame);
    EXPECT_EQ(label->text, "80 %");
    // The two seconds come in two steps: the panel hides after the first and the screen opens
    // after the second.
    EXPECT_NEAR(SecondsUntil([&] { return !panel->activeSelf(); }), 1, 3 * kFrame);
    EXPECT_NEAR(SecondsUntil([&] { return Completed(); }), 1, 3 * kFrame);
    EXPECT_TRUE(saved::PlayerSkinIsHidden(1).Get());
}

TEST_F(MeterTest, NoThanksClosesTheMeterAndOpensTheScreen) {
    MakeMeter("available,video=1,latency=0.1");
    ui->OnOppo(0.5f);
    ASSERT_GT(SecondsUntil([&] { return noThanks->activeSelf(); }), 0);
    ui->OnNoThankxButton();
    // No frame runs after the button, so both changes have to happen within the call.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(Completed());
}

TEST_F(MeterTest, OverflowingTheMeterRevealsTheSkinAndTheNextWinStartsFromNothingOnTheNextSkin) {
    MakeMeter();
    game->SetOppoFillAmount(0.9f);
    // Cleared first, so that finding it set below shows the reveal did it.
    ui->ShowX2Button = false;
    ui->OnOppo(0.6f);
    ASSERT_GT(SecondsUntil([&] { return panel->activeSelf(); }), 0);
    // 0.9 and 0.6 make 1.5, but the fill stops at 1: the 0.1 that is left takes 0.4 s.
    EXPECT_NEAR(SecondsUntil([&] { return Fill() == 1; }), 0.4, 3 * kFrame);
    // The fill can read 1 before the reveal has been handled, so one more frame is given.
    Frames(1);
    EXPECT_FALSE(saved::PlayerSkinIsHidden(1).Get());
    EXPECT_TRUE(saved::PlayerSkinIsHidden(2).Get());
    EXPECT_TRUE(congratulations->activeSelf());
    EXPECT_FALSE(label->gameObject().activeSelf());
    EXPECT_TRUE(ui->ShowX2Button);
    EXPECT_NEAR(SecondsUntil([&] { return Completed(); }), 2, 3 * kFrame);
    EXPECT_FALSE(panel->activeSelf());
    // A full meter stays full after the screen opens; the next run empties it.
    EXPECT_EQ(Fill(), 1);

    ui->OnOppo(0.5f);
    EXPECT_EQ(Fill(), 0);
    EXPECT_EQ(filler->FillAmount(), 0);
    // Skin 1 is no longer hidden, so the meter moves on to skin 2.
    EXPECT_EQ(filler->sprite, "SkinThumb2");
}

TEST_F(MeterTest, ABoosterThatReaches100PercentRevealsTheSkin) {
    MakeMeter();
    game->SetOppoFillAmount(0.75f);
    ui->OnMoreFillAfterAd();
    // Only 0.25 is left to fill, which takes 1 s, although the booster's 0.3 would reach 1.05.
    EXPECT_NEAR(SecondsUntil([&] { return Fill() == 1; }), 1, 3 * kFrame);
    Frames(1);
    EXPECT_FALSE(saved::PlayerSkinIsHidden(1).Get());
    // The reveal's 2 s, the panel hidden, the screen 1 s later.
    EXPECT_NEAR(SecondsUntil([&] { return !panel->activeSelf(); }), 2, 3 * kFrame);
    EXPECT_NEAR(SecondsUntil([&] { return Completed(); }), 1, 3 * kFrame);
}

TEST_F(MeterTest, AWinRunsTheMeterWithFortyToEightyPercentWhenNoAdManagerExists) {
    GameController& match = MakeMeter();
    // The win picks the amount itself, so only its range can be checked, starting from an empty
    // meter.
    match.GameCompleted();
    EXPECT_NEAR(SecondsUntil([&] { return panel->activeSelf(); }), 1, 2 * kFrame);
    ASSERT_GT(SecondsUntil([&] { return Completed(); }), 0);
    EXPECT_GE(Fill(), 0.4f);
    EXPECT_LE(Fill(), 0.8f);
}

TEST_F(MeterTest, WithEverySkinRevealedNoMeterShowsAndTheScreenOpensTwoSecondsAfterTheWin) {
    GameController& match = MakeMeter();
    // Skins 1 to 3 are all the meter serves, so nothing is left for it to fill.
    for (int skin = 1; skin <= 3; ++skin) saved::PlayerSkinIsHidden(skin).Set(false);
    match.GameCompleted();
    EXPECT_NEAR(SecondsUntil([&] { return Completed(); }), 2, 2 * kFrame);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Fill(), 0);
}

TEST_F(MeterTest, ThePercentageIsCutToAWholeNumber) {
    MakeMeter();
    game->SetOppoFillAmount(0.4f);
    ui->OnOppo(0.056f);
    ASSERT_GT(SecondsUntil([&] { return Completed(); }), 0);
    // 0.4 and 0.056 make 45.6 percent; rounding would show 46.
    EXPECT_EQ(label->text, "45 %");
}

}  // namespace
}  // namespace snowroll
