#include <gtest/gtest.h>

#include "host/scene/AssetPath.h"
#include "levelkit/LevelFiles.h"

namespace snowroll {
namespace {

// Every committed level scene is exactly what its recipe builds: a hand edit
// of a generated scene, or a kit change without a rebuild, fails here.
TEST(LevelRecipesTest, EveryRecipeRebuildsItsCommittedScene) {
    const auto names = levelkit::RecipeNames(AssetRoot() / "levels");
    for (const char* level : {"Level1", "Level2", "Level3"})
        EXPECT_NE(std::find(names.begin(), names.end(), level), names.end()) << level;
    const levelkit::BuildOutcome outcome = levelkit::BuildLevels(AssetRoot(), {}, levelkit::BuildMode::Check);
    for (const std::string& error : outcome.errors) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace snowroll
