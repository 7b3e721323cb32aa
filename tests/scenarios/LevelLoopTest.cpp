/*
 * Runs the simulator with timed input scripts and reads the trace it leaves for scene changes and
 * watched values. The progress test reuses one options object and one store file for three runs,
 * so their order matters: the gold total worked out from the first is what the later two must
 * show. The button test simulates nothing; it loads GamePlay and follows the calls bound to named
 * buttons to their targets' methods.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/scene/SceneLoader.h"
#include "host/ui/Button.h"
#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

constexpr const char* kLevelLabel = "Canvas/LevelNumberText.Text.text";
constexpr const char* kGoldLabel = "Canvas/GoldBar/GoldLabel.Text.text";
constexpr const char* kLevelGold = "Wallets.GoldController.levelGold";

std::vector<std::string> Scenes(const test::SimResult& run) {
    std::vector<std::string> names;
    for (const auto& line : run.OfKind("scene")) names.push_back(line.value("name", ""));
    return names;
}

std::string LastText(const test::SimResult& run, const std::string& watch) {
    std::string last;
    for (const auto& line : run.OfKind("sample"))
        if (line.value("name", "") == watch && line["value"].is_string()) last = line["value"].get<std::string>();
    return last;
}

// Gives -1 when the watch was never sampled, so a check for zero gold fails instead of passing on
// a value that isn't there.
double LastNumber(const test::SimResult& run, const std::string& watch) {
    const auto samples = run.Samples(watch);
    return samples.empty() ? -1 : samples.back().second;
}

// Three runs on one store file: a won level moves on to the next and keeps
// the reward and the coins picked up on the way; a new run starts where the
// last one left off; a lost level restarted is the same level again.
TEST(LevelLoopTest, AWinMovesOnAndKeepsTheGoldALossRestartsTheSameLevelAndANewRunGoesOnFromTheStore) {
    const std::string store = test::ScratchFile("loop.store").string();
    // A store left by an earlier execution would start the first run with its saved progress
    // instead of on Level1.
    std::filesystem::remove(store);
    SimOptions options;
    options.scene = "GamePlay";
    options.prefs = store;
    options.sample = 0.25;
    options.watches = {kLevelLabel, kGoldLabel, kLevelGold};

    // Without an ad manager the rival meter fills for up to 3.2 s after a
    // second's wait, and the completion screen follows a second later.
    options.seconds = 13;
    // Completion is called at 5.2 s, so with the waits above its screen is up by 5.2 + 1 + 3.2 + 1
    // = 10.4 s, before the press at 11.0. The last two seconds let Level2 load and be sampled.
    const auto won = test::RunSimToTrace(options,
                                         "0.5 press StartButton\n"
                                         "1.0 down 540 600\n"
                                         "1.1 move 540 900\n"
                                         "5.0 up\n"
                                         "5.2 call GameController GameController.GameCompleted\n"
                                         "11.0 press NextLevelButton\n");
    ASSERT_EQ(won.exitCode, 0);
    EXPECT_EQ(Scenes(won), (std::vector<std::string>{"GamePlay", "Level1", "GamePlay", "Level2"}));
    const auto gold = won.Samples(kLevelGold);
    double coins = 0;
    // Keeps the last sample before completion is called; later ones can belong to Level2, which
    // counts from 0 again.
    for (const auto& [t, value] : gold)
        if (t < 5.2) coins = value;
    EXPECT_GE(coins, 3) << "the player walks up the middle row of coins";
    // The win itself adds 100, so 3 coins make 103. The cast to int matters for the label:
    // to_string of a double would give "103.000000".
    const int total = 100 + static_cast<int>(coins);
    EXPECT_EQ(LastText(won, kLevelLabel), "LEVEL 2");
    EXPECT_EQ(LastText(won, kGoldLabel), std::to_string(total));
    EXPECT_EQ(LastNumber(won, kLevelGold), 0) << "a new level counts its own gold";

    options.seconds = 1;
    const auto next = test::RunSimToTrace(options);
    EXPECT_EQ(Scenes(next), (std::vector<std::string>{"GamePlay", "Level2"}));
    EXPECT_EQ(LastText(next, kLevelLabel), "LEVEL 2");
    EXPECT_EQ(LastText(next, kGoldLabel), std::to_string(total));

    options.seconds = 4;
    const auto lost = test::RunSimToTrace(options,
                                          "0.5 press StartButton\n"
                                          "1.0 call GameController GameController.GameFailed 0\n"
                                          "2.5 press RestartButton\n");
    ASSERT_EQ(lost.exitCode, 0);
    EXPECT_EQ(Scenes(lost), (std::vector<std::string>{"GamePlay", "Level2", "GamePlay", "Level2"}));
    EXPECT_EQ(LastText(lost, kLevelLabel), "LEVEL 2");
    EXPECT_EQ(LastText(lost, kGoldLabel), std::to_string(total));
    std::filesystem::remove(store);
}

// Outside checks press the buttons by name: each is in GamePlay once, and
// every call it makes reaches an operation its target has.
TEST(LevelLoopTest, EveryNamedButtonOfGamePlayIsBoundToOperationsThatExist) {
    const SceneData scene = LoadSceneData("GamePlay", {});
    ASSERT_TRUE(scene.ok()) << scene.errors.front();
    // Grouped by object name so that duplicates can be counted. The pointers belong to the scene,
    // which has to outlive the map.
    std::map<std::string, std::vector<const Button*>> buttons;
    for (const auto& root : scene.roots)
        for (const Button* button : root->GetComponentsInChildren<Button>(true))
            buttons[button->gameObject().name()].push_back(button);
    for (const char* name :
         {"StartButton", "BackButton", "NextLevelButton", "RestartButton", "SkipLevelButton", "X2GoldButton",
          "NoAdsCloseButton", "ResumeWatchButton", "ResumeDeclineButton", "WatchAdBoostButton", "NoThanksButton",
          "SettingsButton", "ExtraGoldButton", "ExtraSnowButton", "SoundSwitch", "VibrationSwitch", "RateButton",
          "SettingsCloseButton"}) {
        SCOPED_TRACE(name);
        // A name missing from the scene gets an empty list from operator[], so it fails here with
        // size 0, before front() is called on it.
        ASSERT_EQ(buttons[name].size(), 1u);
        const Button& button = *buttons[name].front();
        EXPECT_FALSE(button.onClick.empty());
        for (const BoundCall& call : button.onClick) {
            const GameObject* target = call.target.Get();
            ASSERT_TRUE(target) << call.method;
            // A call on the GameObject itself names no component to look up, so for these the
            // check ends at the target being there.
            if (call.component == "GameObject") continue;
            bool found = false;
            for (const auto& component : target->components())
                if (component->Type().name == call.component && component->Type().FindMethod(call.method)) found = true;
            EXPECT_TRUE(found) << target->name() << " " << call.component << "." << call.method;
        }
    }
}

}  // namespace
}  // namespace snowroll
