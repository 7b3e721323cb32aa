/*
 * Runs the build of level recipes into scene files against real folders on disk. Each test fills
 * its own scratch asset folder with recipes and scenes, calls BuildLevels for some or all recipes
 * in Write or Check mode, and then looks at both the outcome and the files. The rules held here
 * are that one bad recipe stops every write of that build, that a check compares texts exactly,
 * and that having nothing to build is an error.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "levelkit/LevelFiles.h"

namespace snowroll::levelkit {
namespace {

// The stages leave a gap of 14, from z 40 to 54, and the strip of 12 fits in it.
constexpr const char* kGood =
    "tuning speed 4.5 fill 12\n"
    "stage from -10 to 40 width 30\n"
    "connector water length 12\n"
    "stage from 54 to 100 width 30\n";
constexpr const char* kBad =
    "tuning speed 4.5 fill 12\n"
    "stage from -10 to 40 width 30\n"
    "connector water length 20\n"
    "stage from 54 to 100 width 30\n";
// Unlike anything a recipe builds, so a scene that was written over shows at once.
constexpr const char* kOldScene = "{\"objects\": []}\n";

// A scratch asset folder with its levels/ and scenes/.
class LevelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folder.
        assets =
            std::filesystem::temp_directory_path() / ("snowroll-levelkit-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left; a folder that is not
        // there is no error.
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "levels");
        std::filesystem::create_directories(assets / "scenes");
    }
    void TearDown() override { std::filesystem::remove_all(assets); }

    // The stream is a temporary and closes at the end of the statement, so the text is on file
    // before the next call reads it. An existing file is replaced.
    void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(assets / file) << text; }
    // A file that cannot be opened reads as an empty text, so whether a file exists is asked
    // separately.
    std::string Read(const std::filesystem::path& file) {
        std::ifstream in(assets / file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path assets;
};

TEST_F(LevelFilesTest, ABadRecipeAmongGoodOnesWritesNoScene) {
    Write("levels/Level1.recipe", kGood);
    Write("levels/Level2.recipe", kBad);
    Write("scenes/Level1.json", kOldScene);
    Write("scenes/Level2.json", kOldScene);

    // An empty list of names means every recipe in the folder.
    const BuildOutcome outcome = BuildLevels(assets, {}, BuildMode::Write);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.written.empty());
    ASSERT_EQ(outcome.errors.size(), 1u);
    // Finding the text backwards from position 0 can match only at the start, so this asks whether
    // the message begins with it.
    EXPECT_EQ(outcome.errors.front().rfind("level recipe Level2, line 3: connector water of length 20", 0), 0u)
        << outcome.errors.front();
    EXPECT_EQ(Read("scenes/Level1.json"), kOldScene);
    EXPECT_EQ(Read("scenes/Level2.json"), kOldScene);
    // No half-written file may stay behind either.
    EXPECT_FALSE(std::filesystem::exists(assets / "scenes/Level1.json.part"));
}

TEST_F(LevelFilesTest, BuildingWritesTheSceneAndACheckThenFindsItCurrent) {
    Write("levels/Level1.recipe", kGood);
    Write("levels/Level2.recipe", kBad);
    // Only the named recipe is read, so the bad Level2 beside it does no harm and gets no scene.
    const BuildOutcome built = BuildLevels(assets, {"Level1"}, BuildMode::Write);
    ASSERT_TRUE(built.ok()) << built.errors.front();
    EXPECT_EQ(built.written, std::vector<std::string>{"Level1"});
    EXPECT_EQ(Read("scenes/Level1.json"), BuildRecipeFile(assets / "levels/Level1.recipe").sceneText);
    EXPECT_FALSE(std::filesystem::exists(assets / "scenes/Level2.json"));

    EXPECT_TRUE(BuildLevels(assets, {"Level1"}, BuildMode::Check).ok());
    // A trailing space leaves the JSON's meaning alone, yet the scene counts as stale. The old
    // text is read in full before Write opens the file and empties it.
    Write("scenes/Level1.json", Read("scenes/Level1.json") + " ");
    const BuildOutcome stale = BuildLevels(assets, {"Level1"}, BuildMode::Check);
    ASSERT_EQ(stale.errors.size(), 1u);
    EXPECT_NE(stale.errors.front().find("is not what recipe Level1 builds"), std::string::npos);
}

TEST_F(LevelFilesTest, AMissingRecipeOrAnEmptyFolderIsAnError) {
    // SetUp has made the levels folder, but nothing is in it.
    const BuildOutcome none = BuildLevels(assets, {}, BuildMode::Write);
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_NE(none.errors.front().find("no recipes in"), std::string::npos);
    const BuildOutcome missing = BuildLevels(assets, {"Level9"}, BuildMode::Write);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors.front().rfind("level recipe Level9: cannot read", 0), 0u) << missing.errors.front();
}

}  // namespace
}  // namespace snowroll::levelkit
