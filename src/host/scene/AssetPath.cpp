/*
 * Turns scene and template names into paths below one asset root. A root given to SetAssetRoot
 * wins; otherwise the search runs once and its result is kept, so later changes to the environment
 * have no effect.
 */
#include "host/scene/AssetPath.h"

#include <cstdlib>
#include <system_error>

namespace snowroll {
namespace {

std::filesystem::path& OverrideRoot() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path FindRoot() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("SNOWROLL_ASSETS"); env && *env) return env;
    std::error_code ec;
    // Made absolute, so a later change of working directory does no harm.
    if (std::filesystem::is_directory("assets/scenes", ec)) return std::filesystem::absolute("assets", ec);
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the binary's folder and stops before the filesystem root.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "assets/scenes", ec)) return dir / "assets";
            if (std::filesystem::is_directory(dir / "share/snowroll/assets", ec)) return dir / "share/snowroll/assets";
        }
    }
    return "assets";
}

}  // namespace

std::filesystem::path AssetRoot() {
    if (!OverrideRoot().empty()) return OverrideRoot();
    static const std::filesystem::path found = FindRoot();
    return found;
}

void SetAssetRoot(const std::filesystem::path& root) { OverrideRoot() = root; }

std::filesystem::path SceneFilePath(std::string_view sceneName) {
    return AssetRoot() / "scenes" / (std::string(sceneName) + ".json");
}

std::optional<std::filesystem::path> TemplateFilePath(std::string_view templateName) {
    if (templateName.find('\0') != std::string_view::npos) return std::nullopt;
    const auto relative = std::filesystem::path(std::string(templateName) + ".json").lexically_normal();
    // Normalising comes first: "a/../b" becomes "b.json" and passes, while "a/../../b" becomes
    // "../b.json" and is refused.
    if (relative.has_root_path() || *relative.begin() == "..") return std::nullopt;
    return AssetRoot() / "scenes" / "templates" / relative;
}

}  // namespace snowroll
