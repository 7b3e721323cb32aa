#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "host/scene/AssetPath.h"
#include "host/scene/SceneLoader.h"
#include "levelkit/LevelFiles.h"
#include "levelkit/Recipe.h"
#include "match/GameController.h"
#include "stages/obstacles/ObstacleController.h"
#include "stages/obstacles/TyreBurstController.h"

namespace snowroll {
namespace {

std::vector<levelkit::Recipe> ShippedRecipes() {
    std::vector<levelkit::Recipe> recipes;
    for (int n = 1;; ++n) {
        const std::string name = "Level" + std::to_string(n);
        std::ifstream file(AssetRoot() / "levels" / (name + ".recipe"));
        if (!file) break;
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        levelkit::ParsedRecipe parsed = levelkit::ParseRecipe(text, name);
        EXPECT_TRUE(parsed.recipe) << name;
        if (parsed.recipe) recipes.push_back(std::move(*parsed.recipe));
    }
    return recipes;
}

// The match plays level 1 to the last of its Levels list: every level it can
// pick has its recipe, numbered without a hole, and none is left out.
TEST(LevelSetTest, TheMatchControllersLevelsListCoversEveryRecipe) {
    const auto recipes = ShippedRecipes();
    EXPECT_EQ(levelkit::RecipeNames(AssetRoot() / "levels").size(), recipes.size()) << "a hole in the numbering";
    const SceneData gameplay = LoadSceneData("GamePlay", {});
    ASSERT_TRUE(gameplay.ok()) << gameplay.errors.front();
    const GameController* match = nullptr;
    for (const auto& root : gameplay.roots)
        if (!match) match = root->GetComponentInChildren<GameController>(true);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->Levels.size(), recipes.size() + 1);
}

// Rivals get no slower and strips bite no softer as the levels go on, and the
// later levels bring in every kind of hazard and the two-rival race.
TEST(LevelSetTest, TheLevelsGrowHarderAndTheLaterOnesHoldEveryHazard) {
    const auto recipes = ShippedRecipes();
    ASSERT_GE(recipes.size(), 4u);
    for (size_t i = 1; i < recipes.size(); ++i) {
        SCOPED_TRACE(recipes[i].name);
        EXPECT_GE(recipes[i].tuning.speed, recipes[i - 1].tuning.speed);
        EXPECT_GE(recipes[i].tuning.mitigation, recipes[i - 1].tuning.mitigation);
    }
    EXPECT_GT(recipes.back().stages.size(), recipes.front().stages.size());
    std::set<levelkit::ConnectorKind> kinds;
    std::set<std::string> hazards;
    bool twoRivals = false;
    for (size_t i = 3; i < recipes.size(); ++i) {
        for (const auto& c : recipes[i].connectors) kinds.insert(c.kind);
        twoRivals = twoRivals || recipes[i].tuning.rivals == 2;
        const SceneData scene = LoadSceneData(recipes[i].name, {});
        ASSERT_TRUE(scene.ok()) << scene.errors.front();
        for (const auto& root : scene.roots) {
            for (const ObstacleController* o : root->GetComponentsInChildren<ObstacleController>(true))
                hazards.insert(o->obstacleType == ObstacleType::Grinder ? "grinder" : "hammer");
            if (root->GetComponentInChildren<TyreBurstController>(true)) hazards.insert("spikes");
        }
    }
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(hazards, (std::set<std::string>{"grinder", "hammer", "spikes"}));
    EXPECT_TRUE(twoRivals);
}

}  // namespace
}  // namespace snowroll
