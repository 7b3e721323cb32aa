#pragma once
// Where the game's data files are: $SNOWROLL_ASSETS if set, else ./assets,
// else ../share/snowroll/assets next to the binary.
#include <filesystem>
#include <string>
#include <string_view>

namespace snowroll {

std::filesystem::path AssetRoot();
void SetAssetRoot(const std::filesystem::path& root);  // tests and tools
std::filesystem::path SceneFilePath(std::string_view sceneName);
std::filesystem::path TemplateFilePath(std::string_view templateName);

}  // namespace snowroll
