#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "host/scene/AssetPath.h"
#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

std::string LastText(const test::SimResult& run, const std::string& watch) {
    std::string last;
    for (const auto& line : run.OfKind("sample"))
        if (line.value("name", "") == watch && line["value"].is_string()) last = line["value"].get<std::string>();
    return last;
}

// The README's run: three levels won (600 gold), the shop opened on the main
// screen, the revealed 500-gold skin 1 bought by a tap and worn; the rivals
// wear three different skins of the other ten, and nothing logs an error.
TEST(SkinShopSceneTest, ThreeWinsPayForASkinThatThePlayerWearsBesideThreeRivalsInOthers) {
    const std::string store = test::ScratchFile("shop.store").string();
    std::filesystem::remove(store);
    SimOptions options;
    options.scene = "GamePlay";
    options.prefs = store;
    options.seconds = 0.2;
    ASSERT_EQ(test::RunSimToTrace(options).exitCode, 0) << "the first start seeds the skins";

    std::ifstream scriptFile(AssetRoot().parent_path() / "docs" / "screenshots" / "shop-run.txt");
    ASSERT_TRUE(scriptFile) << "the README's input script";
    std::stringstream script;
    script << scriptFile.rdbuf();
    options.seconds = 23.5;
    options.sample = 0.5;
    options.prefInts = {"PlayerSkinNumber1IsHidden=0"};
    const std::string gold = "Canvas/GoldBar/GoldLabel.Text.text";
    const std::vector<std::string> racers = {"Player.PlayerController._animator", "Blue.AIController._animator",
                                             "Green.AIController._animator", "Yellow.AIController._animator"};
    options.watches = racers;
    options.watches.push_back(gold);
    const auto run = test::RunSimToTrace(options, script.str());
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& line : run.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.dump();
    for (const char* event : {"LevelComplete_1", "LevelComplete_2", "LevelComplete_3"})
        EXPECT_GT(run.EventTime(event), 0) << event;

    EXPECT_EQ(LastText(run, gold), "100");
    EXPECT_EQ(LastText(run, racers[0]), "1");
    std::set<std::string> rivalSkins;
    for (size_t r = 1; r < racers.size(); ++r) rivalSkins.insert(LastText(run, racers[r]));
    EXPECT_EQ(rivalSkins.size(), 3u);
    EXPECT_FALSE(rivalSkins.contains("1"));
    for (const std::string& skin : rivalSkins) {
        EXPECT_GE(std::stoi(skin), 0);
        EXPECT_LE(std::stoi(skin), 10);
    }
}

}  // namespace
}  // namespace snowroll
