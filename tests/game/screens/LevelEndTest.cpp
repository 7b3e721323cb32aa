/*
 * These tests follow what happens once a level ends: the reward count on the completion screen,
 * the doubled reward, video offers with no video to show, the resume countdown, and the moves to
 * another level. MakeLevelEnd builds the screens on top of the match fixture and must come before
 * the controller is used. Tests then call its handlers and advance the simulated clock, often
 * stopping just before and just after a deadline to pin the delay down. LabelOver samples the gold
 * label frame by frame, so its animation can be checked as a sequence.
 */
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/MatchFixture.h"
#include "host/core/Log.h"
#include "host/scene/SceneManager.h"
#include "match/SavedKeys.h"
#include "services/AdsManager.h"
#include "support/CaseName.h"
#include "wallet/GoldController.h"

namespace snowroll {
namespace {

using test::MatchFixture;

// The match with the level-end screens' parts: the completion screen's gold
// label and doubled-reward button, the no-video panel, the resume offer and
// its ring, and the gold wallet.
class LevelEndTest : public MatchFixture {
protected:
    // Selects the level and wires the parts before the first frame runs, then sets Play. The
    // no-video panel and the resume offer start hidden, so finding one active later means the
    // controller opened it.
    GameController& MakeLevelEnd(int level = 1) {
        GameController& match = MakeMatch();
        match.SetCurrentlySelectedLevel(level);
        GameObject& canvas = ui->gameObject();
        goldText = &Make("GoldText", completionPanel).AddComponent<Text>();
        doubled = &Make("X2GoldButton", completionPanel).AddComponent<Button>();
        noAds = &Make("NoAdsPanel", &canvas);
        noAds->SetActive(false);
        resume = &Make("ResumingVideoObject", &canvas);
        resume->SetActive(false);
        ring = &Make("VideoIconFiller", resume).AddComponent<Image>();
        failedText = &Make("gameFailedText", failurePanel).AddComponent<Text>();
        ui->gameFailedText = failedText;
        ui->GoldText = goldText;
        ui->X2GoldButton = doubled;
        ui->NoAdsPanel = noAds;
        ui->ResumingVideoObject = resume;
        ui->VideoIconFiller = ring;
        wallet = &Make("Wallets").AddComponent<GoldController>();
        Frames(1);
        match.GameMode = Mode::Play;
        return match;
    }

    // The label's text at every frame over the next `seconds`.
    std::vector<std::string> LabelOver(double seconds) {
        std::vector<std::string> shown;
        // The small allowance keeps rounding in the summed clock from adding a frame: 0.95 s at 60
        // frames a second should give 57 samples, not 58.
        const double end = world->clock().time + seconds - 1e-9;
        while (world->clock().time < end) {
            Frames(1);
            shown.push_back(goldText->text);
        }
        return shown;
    }

    Text* goldText = nullptr;
    Button* doubled = nullptr;
    GameObject* noAds = nullptr;
    GameObject* resume = nullptr;
    Image* ring = nullptr;
    Text* failedText = nullptr;
    GoldController* wallet = nullptr;
};

TEST_F(LevelEndTest, ALevel3WinCountsItsRewardOnTheScreenAfterShowingTheLevelsGoldAndPaysItAtOnce) {
    GameController& match = MakeLevelEnd(3);
    // AddGold counts towards the level's gold, unlike SetGold, which is why the label first shows
    // 4.
    wallet->AddGold(4);
    RunFor(0.5);
    match.GameCompleted();
    // This wait and the next 0.1 s bracket the two-second delay before the screen opens: still
    // closed at 1.95 s, open at 2.05 s.
    RunFor(1.95);
    EXPECT_FALSE(completionPanel->activeSelf());
    EXPECT_EQ(wallet->Gold(), 4);
    RunFor(0.1);
    ASSERT_TRUE(completionPanel->activeSelf());
    // Level 3 pays 300 on top of the 4 collected. The wallet has it as the screen opens, while the
    // label still reads 4.
    EXPECT_EQ(wallet->Gold(), 304);
    EXPECT_EQ(wallet->levelGold, 304);
    EXPECT_FALSE(doubled->gameObject().activeSelf());

    // The screen opened within the last frame or two; the count starts 1.4 s later.
    const std::vector<std::string> waiting = LabelOver(1.3);
    EXPECT_EQ(waiting.front(), "4");
    EXPECT_EQ(waiting.back(), "4");
    std::vector<std::string> counting = LabelOver(1.2);
    // Sampling begins slightly before the count does, so the leftover frames showing the level's
    // gold are dropped.
    std::erase(counting, "4");
    ASSERT_FALSE(counting.empty());
    EXPECT_EQ(counting.front(), "00");
    EXPECT_EQ(counting.back(), "300");
    // Compared as numbers, since as text "95" would sort after "100". The opening "00" parses as
    // 0.
    for (size_t i = 1; i < counting.size(); ++i) EXPECT_LE(std::stoi(counting[i - 1]), std::stoi(counting[i]));
    // One second of counting at 60 frames a second, give or take the frames around its ends.
    const auto climbing =
        std::count_if(counting.begin(), counting.end(), [](const std::string& s) { return s != "300"; });
    EXPECT_NEAR(static_cast<double>(climbing), 60, 3);
    EXPECT_EQ(wallet->Gold(), 304);
    EXPECT_TRUE(events.Contains("LevelComplete_3"));
    EXPECT_FALSE(events.Contains("INT_ShowAd"));
}

TEST_F(LevelEndTest, TheDoubledRewardClimbsTheLabelAt500ASecondAndPaysTheShownGoldASecondLater) {
    MakeLevelEnd();
    goldText->text = "300";
    // SetGold leaves levelGold at zero, so the 300 expected there at the end is the doubled part
    // alone.
    wallet->SetGold(300);
    LogCapture log;
    ui->OnWatchAdSuccessForDoubleReward();
    EXPECT_TRUE(log.Contains("OnWatchAdSuccessForDoubleReward"));
    EXPECT_FALSE(doubled->gameObject().activeSelf());

    // A wait of 0.3 s, then 300 more at 500 a second: 0.6 s, 36 frames give or take the frames at its ends.
    const std::vector<std::string> shown = LabelOver(0.95);
    // 0.3 s at 60 frames a second is 18 frames on the starting value.
    const auto waiting = std::count(shown.begin(), shown.end(), "300");
    const auto climbing =
        std::count_if(shown.begin(), shown.end(), [](const std::string& s) { return s != "300" && s != "600"; });
    EXPECT_NEAR(static_cast<double>(waiting), 18, 1);
    EXPECT_NEAR(static_cast<double>(climbing), 36, 2);
    EXPECT_EQ(shown.back(), "600");
    // The climb ends about 0.9 s in and the payment follows a second later, at about 1.9 s. The
    // checks fall at 1.85 s, still 300, and at 2 s, then 600.
    RunFor(0.9);
    EXPECT_EQ(wallet->Gold(), 300);
    RunFor(0.15);
    EXPECT_EQ(wallet->Gold(), 600);
    EXPECT_EQ(wallet->levelGold, 300);
}

// One way of asking for a video. The start function presses the button on a finished scene, and
// withAdsManager tells whether an AdsManager is present when it does.
struct OfferCase {
    const char* name;
    std::function<void(GamePlayUIController&)> start;
    bool withAdsManager;
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class RewardedOfferTest : public LevelEndTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RewardedOfferTest, WithoutARewardedVideoTheOfferShowsTheNoVideoPanelAndGrantsNothing) {
    const OfferCase& c = GetParam();
    // Made ahead of the level-end scene, so it is already there when the controller starts.
    if (c.withAdsManager) Make("AdsManager").AddComponent<AdsManager>();
    GameController& match = MakeLevelEnd(2);
    wallet->SetGold(300);
    goldText->text = "300";
    // Drops events logged while the scene was built, so the empty check at the end covers the
    // offer alone.
    events.Clear();
    c.start(*ui);
    EXPECT_TRUE(noAds->activeSelf());
    // Long enough for a delayed grant to show, such as the doubled reward's payment at about 1.9
    // s, yet well inside the six-second resume countdown, whose expiry would fail the match.
    RunFor(3);
    EXPECT_EQ(match.CurrentlySelectedLevel(), 2);
    EXPECT_EQ(wallet->Gold(), 300);
    EXPECT_EQ(goldText->text, "300");
    EXPECT_FALSE(failurePanel->activeSelf());
    EXPECT_TRUE(events.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Offers, RewardedOfferTest,
    ::testing::Values(
        OfferCase{"doubled reward", [](GamePlayUIController& ui) { ui.OnWatchAdForDoubleReward(); }, false},
        OfferCase{"skip level", [](GamePlayUIController& ui) { ui.OnWatchAdForSkipLevel(); }, false},
        OfferCase{"resume", [](GamePlayUIController& ui) { ui.OnWatchResumingAd(); }, false},
        OfferCase{"extra gold", [](GamePlayUIController& ui) { ui.OnWatchingExtraGoldAd(); }, false},
        OfferCase{"half-size snowball", [](GamePlayUIController& ui) { ui.OnWatchingExtraSnowAd(); }, false},
        OfferCase{"meter booster with an ads manager", [](GamePlayUIController& ui) { ui.OnOppoWatchAdBooster(); },
                  true},
        OfferCase{"skip level with an ads manager", [](GamePlayUIController& ui) { ui.OnWatchAdForSkipLevel(); }, true},
        OfferCase{"shop's 1000 gold with an ads manager",
                  [](GamePlayUIController& ui) { ui.OnWatchingExtra1000Coins(); }, true},
        OfferCase{"shop's video towards a hidden skin", [](GamePlayUIController& ui) { ui.OnWatchingExtraSkin(); },
                  false},
        OfferCase{"resume during its countdown with an ads manager",
                  [](GamePlayUIController& ui) {
                      // Opens the offer first, so the video is requested while the ring is already
                      // running.
                      ui.OfferResume();
                      ui.OnWatchResumingAd();
                  },
                  true}),
    test::NamedCase());

TEST_F(LevelEndTest, TheResumeRingEmptiesInSixSecondsAndThenTheMatchFails) {
    GameController& match = MakeLevelEnd();
    ui->OfferResume();
    EXPECT_TRUE(resume->activeSelf());
    EXPECT_NEAR(ring->FillAmount(), 1, 0.01);
    // Half of the six seconds leaves the ring half full. The tolerance of 0.01 is 0.06 s of
    // countdown, under four frames.
    RunFor(3);
    EXPECT_NEAR(ring->FillAmount(), 0.5, 0.01);
    // Pausing the mode does not stop the ring. It also makes the later check for Play meaningful,
    // since the expiry itself has to switch it back.
    match.GameMode = Mode::Pause;
    RunFor(2.95);
    EXPECT_TRUE(resume->activeSelf());
    RunFor(0.1);
    EXPECT_FALSE(resume->activeSelf());
    EXPECT_EQ(match.GameMode, Mode::Play);
    EXPECT_FALSE(failurePanel->activeSelf());
    // The failure screen comes a second after the offer closes, not together with it.
    RunFor(1.05);
    EXPECT_TRUE(failurePanel->activeSelf());
    EXPECT_EQ(failedText->text, "UHHHHHHH...YOU JUST LOST ..!");
}

// One button that leaves the level. resumesTime tells whether the press itself turns a stopped
// time scale back to 1.
struct LevelMoveCase {
    const char* name;
    std::function<void(GamePlayUIController&)> press;
    int level;  // after pressing on level 4
    bool resumesTime;
};

void PrintTo(const LevelMoveCase& c, std::ostream* os) { *os << c.name; }

class LevelMoveTest : public LevelEndTest, public ::testing::WithParamInterface<LevelMoveCase> {};

TEST_P(LevelMoveTest, RestartAndBackKeepTheLevelNextAndSkipAddOneAndEachReloadsTheGameplayScene) {
    const LevelMoveCase& c = GetParam();
    MakeLevelEnd(4);
    // Time is stopped first, so a scale of 1 at the end can come only from the press.
    Time::SetTimeScale(0);
    std::vector<std::string> opened;
    const int listener = SceneManager::AddLoadListener([&](std::string_view name, bool) { opened.emplace_back(name); });
    c.press(*ui);
    // Read before the next frame, so the level number must be saved by the press itself, ahead of
    // the scene load.
    EXPECT_EQ(saved::LevelNumber.Get(), c.level);
    Frames(1);
    // The listener holds a reference to the local vector, so it is removed before the ASSERT
    // below, which may return from the test early.
    SceneManager::RemoveLoadListener(listener);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front(), "GamePlay");
    EXPECT_EQ(Time::timeScale(), c.resumesTime ? 1 : 0);
}

// Restart and back keep level 4 and restart time. Next and skip save 4 + 1 = 5 and leave the scale
// at 0.
INSTANTIATE_TEST_SUITE_P(
    Moves, LevelMoveTest,
    ::testing::Values(LevelMoveCase{"restart", [](GamePlayUIController& ui) { ui.OnRestart(); }, 4, true},
                      LevelMoveCase{"next level", [](GamePlayUIController& ui) { ui.OnNextLevel(); }, 5, false},
                      LevelMoveCase{"skip by video", [](GamePlayUIController& ui) { ui.OnWatchAdSuccess(); }, 5, false},
                      LevelMoveCase{"back", [](GamePlayUIController& ui) { ui.OnBack(); }, 4, true}),
    test::NamedCase());

}  // namespace
}  // namespace snowroll
