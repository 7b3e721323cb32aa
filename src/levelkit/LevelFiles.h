#pragma once
// The level kit's files: recipes in <assets>/levels/<Name>.recipe become
// scenes in <assets>/scenes/<Name>.json. Building checks every recipe asked
// for first and writes only when all of them are sound, so a bad recipe
// leaves every scene as it was.
#include <filesystem>
#include <string>
#include <vector>

namespace snowroll::levelkit {

struct BuiltLevel {
    std::string name;
    std::string sceneText;            // empty when the recipe has faults
    std::vector<std::string> errors;  // one line per fault
};

// The names of the recipes in a levels folder, sorted.
std::vector<std::string> RecipeNames(const std::filesystem::path& levelsFolder);
// Reads and builds one recipe file; its name is the file's stem.
BuiltLevel BuildRecipeFile(const std::filesystem::path& recipeFile);

enum class BuildMode { Write, Check };

struct BuildOutcome {
    std::vector<std::string> written;  // the scenes written
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// Builds the named recipes of <assets>/levels (every one when `names` is
// empty). Write puts the scenes into <assets>/scenes; Check writes nothing
// and reports each scene that differs from what its recipe gives as an error.
BuildOutcome BuildLevels(const std::filesystem::path& assets, const std::vector<std::string>& names, BuildMode mode);

}  // namespace snowroll::levelkit
