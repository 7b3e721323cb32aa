#pragma once
// Where the game's data files are: $SNOWROLL_ASSETS if set, else ./assets,
// else ../share/snowroll/assets next to the binary.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace snowroll {

std::filesystem::path AssetRoot();
void SetAssetRoot(const std::filesystem::path& root);  // tests and tools
std::filesystem::path SceneFilePath(std::string_view sceneName);
// assets/scenes/templates/<name>.json; none for a name that would lead out of
// the templates folder (absolute, or climbing out with "..").
std::optional<std::filesystem::path> TemplateFilePath(std::string_view templateName);

}  // namespace snowroll
