/*
 * Turns recipe files into scene text held in memory, then writes that text or compares it with the
 * scenes on disk. BuildLevels runs two passes: the first calls BuildRecipeFile for each wanted
 * name and gathers the faults, the second touches the scenes. The errors list of BuildOutcome
 * links the passes, since the second starts only while it is empty.
 */
#include "levelkit/LevelFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "levelkit/LevelScene.h"
#include "levelkit/Recipe.h"

namespace snowroll::levelkit {
namespace {

constexpr const char* kRecipeExtension = ".recipe";

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file inserts nothing, which sets the fail bit on buffer and not on in, so it still
    // counts as read, with empty text.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// Through a file beside the scene, so a failed write never leaves half a scene.
bool WriteFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    const std::filesystem::path temporary = file.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings out errors the stream's buffer would hide until the destructor, where
        // nobody could see them. The block then closes the file before it is renamed.
        if (!out.flush()) {
            error = fmt::format("level kit: could not write {}", temporary.string());
            return false;
        }
    }
    std::error_code fault;
    std::filesystem::rename(temporary, file, fault);
    if (fault) {
        error = fmt::format("level kit: could not replace {}: {}", file.string(), fault.message());
        // The message is built before this call, because remove overwrites fault.
        std::filesystem::remove(temporary, fault);
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> RecipeNames(const std::filesystem::path& levelsFolder) {
    std::vector<std::string> names;
    std::error_code fault;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and BuildLevels then reports that there are no recipes.
    for (const auto& entry : std::filesystem::directory_iterator(levelsFolder, fault))
        if (entry.is_regular_file() && entry.path().extension() == kRecipeExtension)
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps builds and messages in the same order on each
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

BuiltLevel BuildRecipeFile(const std::filesystem::path& recipeFile) {
    BuiltLevel built;
    built.name = recipeFile.stem().string();
    std::string text;
    if (!ReadFile(recipeFile, text)) {
        built.errors.push_back(fmt::format("level recipe {}: cannot read {}", built.name, recipeFile.string()));
        return built;
    }
    ParsedRecipe parsed = ParseRecipe(text, built.name);
    if (!parsed.recipe) {
        built.errors = std::move(parsed.errors);
        return built;
    }
    built.sceneText = LevelSceneText(*parsed.recipe);
    return built;
}

BuildOutcome BuildLevels(const std::filesystem::path& assets, const std::vector<std::string>& names, BuildMode mode) {
    BuildOutcome outcome;
    const std::filesystem::path levels = assets / "levels";
    const std::filesystem::path scenes = assets / "scenes";
    const std::vector<std::string> wanted = names.empty() ? RecipeNames(levels) : names;
    if (wanted.empty()) outcome.errors.push_back(fmt::format("level kit: no recipes in {}", levels.string()));

    std::vector<BuiltLevel> built;
    for (const std::string& name : wanted) {
        built.push_back(BuildRecipeFile(levels / (name + kRecipeExtension)));
        for (const std::string& e : built.back().errors) outcome.errors.push_back(e);
    }
    if (!outcome.ok()) return outcome;

    for (const BuiltLevel& level : built) {
        const std::filesystem::path scene = scenes / (level.name + ".json");
        if (mode == BuildMode::Check) {
            std::string committed;
            // The comparison is byte for byte, and a scene that cannot be read counts as
            // different.
            if (!ReadFile(scene, committed) || committed != level.sceneText)
                outcome.errors.push_back(
                    fmt::format("level kit: {} is not what recipe {} builds; run `snowroll level "
                                "build {}`",
                                scene.string(), level.name, level.name));
            continue;
        }
        std::string error;
        // A failed write is recorded and the loop goes on, so written and errors can both hold
        // entries.
        if (WriteFile(scene, level.sceneText, error))
            outcome.written.push_back(level.name);
        else
            outcome.errors.push_back(error);
    }
    return outcome;
}

}  // namespace snowroll::levelkit
