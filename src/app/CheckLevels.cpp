/*
 * Picks the levels to race, runs each for seeds 1 to N with two kinds of player, and turns the
 * results into a table, a verdict and an exit code. A recipe is built first, its scene is put into
 * a temporary copy of the assets, and the asset root is pointed at that copy. This staging has to
 * come before the races, and the copy is removed after the last one. Bad arguments end the command
 * with 2 before a level is raced.
 */
#include "app/CheckLevels.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "autopilot/LevelRun.h"
#include "host/audio/AudioClips.h"
#include "host/scene/AssetPath.h"
#include "host/scene/SceneManager.h"
#include "levelkit/LevelFiles.h"

namespace snowroll {
namespace {

// Gives the digits after "Level" as a number, and 0 for a name of another form: Level12 gives 12,
// while Level, Level2b and MyLevel2 give 0.
int LevelNumberOf(const std::string& name) {
    if (name.rfind("Level", 0) != 0 || name.size() == 5) return 0;
    for (size_t i = 5; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return 0;
    return std::stoi(name.substr(5));
}

// A copy of the assets in which the recipe's scene stands in for its level's; the level's number.
int StageRecipe(const std::string& recipeFile, std::filesystem::path& root) {
    const levelkit::BuiltLevel built = levelkit::BuildRecipeFile(recipeFile);
    for (const std::string& error : built.errors) std::fprintf(stderr, "%s\n", error.c_str());
    const int level = LevelNumberOf(built.name);
    // Stops before anything is copied; 0 tells CheckLevels that no level was staged.
    if (!built.errors.empty() || built.sceneText.empty()) return 0;
    if (level <= 0) {
        std::fprintf(stderr, "snowroll check-levels: a recipe's file is named Level<n>.recipe, not %s\n",
                     recipeFile.c_str());
        return 0;
    }
    root = std::filesystem::temp_directory_path() / fmt::format("snowroll-check-{}", ::getpid());
    std::error_code ec;
    // Files left in a folder of the same name would mix with the new copy, so it is emptied first.
    // The copy below reuses ec, so only its own error is tested.
    std::filesystem::remove_all(root, ec);
    std::filesystem::copy(AssetRoot(), root, std::filesystem::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "snowroll check-levels: cannot copy the assets to %s: %s\n", root.string().c_str(),
                     ec.message().c_str());
        return 0;
    }
    // The unnamed stream closes at the end of this statement, so the scene is written out before
    // the asset root moves to the copy.
    std::ofstream(root / "scenes" / (built.name + ".json")) << built.sceneText;
    SetAssetRoot(root);
    return level;
}

std::string Balls(const std::vector<float>& sizes) {
    if (sizes.empty()) return "-";
    std::string text;
    for (float size : sizes) text += fmt::format("{}{:.2f}", text.empty() ? "" : " ", size);
    return text;
}

void PrintRun(int seed, const char* player, const autopilot::LevelRunResult& run) {
    // An undecided run is "open" whatever its won field says.
    const char* outcome = !run.decided ? "open" : (run.won ? "won" : "lost");
    std::printf("  %4d  %-9s  %-4s  %7.1f s  %-8s  %-20s  %6.2f s\n", seed, player, outcome, run.simulatedSeconds,
                run.winner.empty() ? "-" : run.winner.c_str(), Balls(run.ballAtConnectors).c_str(), run.wallSeconds);
}

// Races one level for every seed; true when it passes.
bool CheckLevel(int level, int seeds) {
    std::printf("Level%d\n  %4s  %-9s  %-4s  %9s  %-8s  %-20s  %8s\n", level, "seed", "player", "end", "time", "winner",
                "ball at connectors", "wall");
    int wins = 0, losses = 0;
    double simulated = 0, wall = 0;
    std::vector<std::string> errors;
    for (int seed = 1; seed <= seeds; ++seed) {
        for (const bool pilot : {true, false}) {
            autopilot::LevelRunOptions options;
            options.level = level;
            options.seed = static_cast<uint32_t>(seed);
            options.autopilot = pilot;
            const autopilot::LevelRunResult run = autopilot::RunLevel(options);
            PrintRun(seed, pilot ? "autopilot" : "standing", run);
            if (pilot && run.won) ++wins;
            // An undecided run does not count as a loss: a standing player has to be beaten, not
            // merely fail to win.
            if (!pilot && run.decided && !run.won) ++losses;
            simulated += run.simulatedSeconds;
            wall += run.wallSeconds;
            for (const std::string& error : run.errors)
                errors.push_back(fmt::format("seed {} {}: {}", seed, pilot ? "autopilot" : "standing", error));
        }
    }
    std::vector<std::string> faults;
    // More than half of the seeds must be won: 2 of 3 is enough (4 > 3), 2 of 4 is not (4 <= 4).
    if (wins * 2 <= seeds) faults.push_back(fmt::format("cannot be won by the autopilot (won {} of {})", wins, seeds));
    // Here every seed counts: with 3 seeds, 2 losses are a fault.
    if (losses < seeds)
        faults.push_back(fmt::format("cannot be lost with a standing player (a rival won {} of {})", losses, seeds));
    if (!errors.empty()) faults.push_back(fmt::format("{} error lines were logged", errors.size()));
    // At most ten lines are shown; the fault added above carries the full count.
    for (size_t i = 0; i < errors.size() && i < 10; ++i) std::printf("  error: %s\n", errors[i].c_str());
    std::printf("  %.0f simulated s in %.2f s: %.0fx real time\n", simulated, wall, wall > 0 ? simulated / wall : 0.0);
    if (faults.empty()) std::printf("  Level%d passes\n\n", level);
    for (const std::string& fault : faults) std::printf("  Level%d FAILS: %s\n", level, fault.c_str());
    if (!faults.empty()) std::printf("\n");
    std::fflush(stdout);
    return faults.empty();
}

}  // namespace

int CheckLevels(const CheckLevelsOptions& options) {
    if (options.seeds < 1) {
        std::fprintf(stderr, "snowroll check-levels: --seeds must be 1 or more\n");
        return 2;
    }
    std::vector<int> levels;
    std::filesystem::path staged;
    // A recipe takes precedence: when one is given, the level option is not read.
    if (!options.recipe.empty()) {
        const int level = StageRecipe(options.recipe, staged);
        if (level <= 0) return 2;
        levels.push_back(level);
    } else if (options.level > 0) {
        if (!SceneManager::SceneExists("Level" + std::to_string(options.level))) {
            std::fprintf(stderr, "snowroll check-levels: there is no Level%d\n", options.level);
            return 2;
        }
        levels.push_back(options.level);
    } else {
        // The first missing number ends the search, so Level5 is not raced when there is no
        // Level4.
        for (int level = 1; SceneManager::SceneExists("Level" + std::to_string(level)); ++level)
            levels.push_back(level);
    }
    // The sounds are synthesized once a process, before the first run, so no level's time carries them.
    const auto began = std::chrono::steady_clock::now();
    SynthesizedClips();
    std::printf("sounds synthesized in %.2f s\n\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    int failed = 0;
    for (int level : levels)
        if (!CheckLevel(level, options.seeds)) ++failed;
    // The path is set only for a recipe. A failure to delete the copy is ignored and does not
    // change the exit code.
    if (!staged.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(staged, ec);
    }
    std::printf("%zu levels checked, %d failed\n", levels.size(), failed);
    return failed == 0 ? 0 : 1;
}

}  // namespace snowroll
