#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/ads/AdNetwork.h"
#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

constexpr const char* kGold = "Canvas/GoldBar/GoldLabel.Text.text";
constexpr const char* kLevelLabel = "Canvas/LevelNumberText.Text.text";

class AdsMatchTest : public ::testing::Test {
protected:
    void TearDown() override { ads::AdNetwork::SetDefaultSettings(ads::AdSettings{}); }
    test::SimResult Run(const char* ads, const std::string& script, double seconds) {
        ads::AdNetwork::SetDefaultSettings(*ads::ParseAdSettings(ads, nullptr));
        SimOptions options;
        options.scene = "Boot";
        options.seconds = seconds;
        options.sample = 0.5;
        options.watches = {kGold, kLevelLabel};
        return test::RunSimToTrace(options, script);
    }
    static std::vector<std::string> Names(const test::SimResult& run, const char* kind, const char* field) {
        std::vector<std::string> out;
        for (const auto& line : run.OfKind(kind)) out.push_back(line.value(field, ""));
        return out;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// From the boot screen, a won level's reward is doubled through a rewarded
// video watched to its end, once the rival meter's booster is declined: the
// video's events are in the trace, and the wallet holds the reward twice.
TEST_F(AdsMatchTest, WithVideosAWinDoublesItsRewardThroughARewardedVideo) {
    const auto run = Run("available",
                         "9 press StartButton\n"
                         "20 call GameController GameController.GameCompleted\n"
                         "26 press NoThanksButton\n"
                         "29 press X2GoldButton\n",
                         40);
    ASSERT_EQ(run.exitCode, 0);
    const auto events = Names(run, "event", "name");
    EXPECT_TRUE(Has(events, "LevelComplete_1"));
    EXPECT_TRUE(Has(events, "RV_OnWatchAdForDoubleReward"));
    const auto ads = Names(run, "ad", "action");
    EXPECT_TRUE(Has(ads, "Show"));
    EXPECT_GE(run.LogTime("reward given"), 29);
    int beforeWin = -1, last = -1;
    for (const auto& line : run.OfKind("sample")) {
        if (line.value("name", "") != kGold || !line["value"].is_string()) continue;
        last = std::stoi(line["value"].get<std::string>());
        if (line["t"].get<double>() < 20) beforeWin = last;
    }
    ASSERT_GE(beforeWin, 0);
    EXPECT_EQ(last - beforeWin, 200) << "level 1 pays 100, and 100 more for the video";
}

// With every ad failing, each offer of a lost match falls back to the
// no-video panel: no video is shown, no "RV_" event is sent, the level stays.
TEST_F(AdsMatchTest, WithFailingAdsEveryOfferFallsBackAndNothingIsGranted) {
    const auto run = Run("failing",
                         "9 press StartButton\n"
                         "12 call GameController GameController.GameFailed 0\n"
                         "20 press SkipLevelButton\n"
                         "21 press NoAdsCloseButton\n",
                         24);
    ASSERT_EQ(run.exitCode, 0);
    const auto events = Names(run, "event", "name");
    EXPECT_TRUE(Has(events, "LevelFailed_1"));
    for (const std::string& e : events) EXPECT_NE(e.rfind("RV_", 0), 0u) << e;
    for (const auto& line : run.OfKind("ad"))
        EXPECT_FALSE(line.value("action", "") == "Show" && line.value("adType", "") != "Banner") << line.dump();
    std::string level;
    for (const auto& line : run.OfKind("sample"))
        if (line.value("name", "") == kLevelLabel && line["value"].is_string()) level = line["value"];
    EXPECT_EQ(level, "LEVEL 1");
}

}  // namespace
}  // namespace snowroll
