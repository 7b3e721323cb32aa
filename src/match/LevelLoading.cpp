/*
 * Writes the given level scene's name to the log.
 */
#include "match/LevelLoading.h"

#include "host/core/Log.h"

namespace snowroll {

void LoadLevelSceneAdditive(const std::string& sceneName) { Log::Info("Loading level scene {}", sceneName); }

}  // namespace snowroll
