#pragma once
// Reads a scene file into a detached object tree. Nothing is created in the
// world here, nor read from it: the scene manager passes in the lasting objects
// that {"persistent": …} references name, and hands the roots over only when the
// whole file is valid, so a broken scene creates nothing.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/GameObject.h"

namespace snowroll {

struct SceneData {
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<std::string> errors;  // one line per fault; empty when the scene is good
    bool ok() const { return errors.empty(); }
};

// The roots of the objects kept across scene loads, as they stand now.
using LastingObjects = std::span<const std::unique_ptr<GameObject>>;

// Loads assets/scenes/<name>.json.
SceneData LoadSceneData(std::string_view sceneName, LastingObjects lasting);
// Parses scene text; fileLabel names the file in error lines.
SceneData ParseSceneData(std::string_view text, std::string_view fileLabel, std::string_view sceneName,
                         LastingObjects lasting);

}  // namespace snowroll
