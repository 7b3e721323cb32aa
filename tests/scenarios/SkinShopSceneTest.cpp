#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/scene/AssetPath.h"
#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The child of a scene object by name; null when it has none.
nlohmann::json Child(const nlohmann::json& object, const std::string& name) {
    for (const auto& child : object.value("children", nlohmann::json::array()))
        if (child.value("name", "") == name) return child;
    return nullptr;
}

nlohmann::json Fields(const nlohmann::json& object, const std::string& type) {
    for (const auto& component : object.value("components", nlohmann::json::array()))
        if (component.value("type", "") == type) return component.value("fields", nlohmann::json::object());
    return nullptr;
}

// What sets a skin apart: its colour, its hat and its scarf.
std::string Look(const nlohmann::json& model) {
    const nlohmann::json outfit = Fields(model, "Outfit");
    if (outfit.is_null()) return "";
    return outfit.value("color", nlohmann::json()).dump() + outfit.value("hat", std::string("None")) +
           (outfit.value("scarf", false) ? outfit.value("scarfColor", nlohmann::json()).dump() : "");
}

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

// The player and every rival hold the eleven skin models in skin order, each
// unlike the others and the same for every racer, and the shop has an entry
// per skin with its number, a price and the player's picture of it.
TEST(SkinShopSceneTest, EveryRacerHoldsElevenDifferentSkinsAndTheShopAnEntryForEach) {
    nlohmann::json player, canvas;
    const nlohmann::json scene = ReadJson(AssetRoot() / "scenes" / "GamePlay.json");
    for (const auto& root : scene["objects"]) {
        if (root.value("name", "") == "Player") player = root;
        if (root.value("name", "") == "Canvas") canvas = root;
    }
    const nlohmann::json rival = ReadJson(AssetRoot() / "scenes" / "templates" / "racers" / "Rival.json");
    const nlohmann::json playerModels = Child(player, "AllCharacters")["children"];
    const nlohmann::json rivalModels = Child(rival, "AllCharacters")["children"];
    const nlohmann::json entries = Child(Child(canvas, "SkinPanel"), "SkinUIContentHolder")["children"];
    ASSERT_EQ(playerModels.size(), 11u);
    ASSERT_EQ(rivalModels.size(), 11u);
    ASSERT_EQ(entries.size(), 11u);
    std::set<std::string> looks;
    for (size_t n = 0; n < 11; ++n) {
        SCOPED_TRACE(n);
        const std::string skin = std::to_string(n);
        EXPECT_EQ(playerModels[n].value("name", ""), skin);
        EXPECT_EQ(rivalModels[n].value("name", ""), skin);
        EXPECT_EQ(playerModels[n].value("active", true), n == 0) << "only the starting skin is worn before dressing";
        EXPECT_EQ(Look(rivalModels[n]), Look(playerModels[n]));
        looks.insert(Look(playerModels[n]));
        EXPECT_EQ(Fields(playerModels[n], "Outfit").value("thumbnail", ""), "SkinThumb" + skin);

        const nlohmann::json& entry = entries[n];
        EXPECT_EQ(Fields(entry, "SkinProperties").value("index", -1), static_cast<int>(n));
        const std::string price =
            Fields(Child(Child(entry, "PriceTag"), "Price"), "Text").value("text", std::string("?"));
        EXPECT_FALSE(price.empty());
        EXPECT_EQ(price.find_first_not_of("0123456789"), std::string::npos) << price;
        EXPECT_EQ(Fields(Child(Child(entry, "Picture"), "Thumb"), "Image").value("sprite", ""), "SkinThumb" + skin);
    }
    EXPECT_EQ(looks.size(), 11u) << "every skin looks unlike the others";
}

}  // namespace
}  // namespace snowroll
