#pragma once
// Adds a level scene on top of the open gameplay scene, loading it in the
// background; it takes effect on a later frame.
#include <string>

namespace snowroll {

void LoadLevelSceneAdditive(const std::string& sceneName);

}  // namespace snowroll
