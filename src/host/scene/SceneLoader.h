#pragma once
// Reads a scene file into a detached object tree. Nothing is created in the
// world here: the scene manager hands the roots over only when the whole file
// is valid, so a broken scene creates nothing.
#include <memory>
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

// Loads assets/scenes/<name>.json.
SceneData LoadSceneData(std::string_view sceneName);
// Parses scene text; fileLabel names the file in error lines.
SceneData ParseSceneData(std::string_view text, std::string_view fileLabel, std::string_view sceneName);

}  // namespace snowroll
