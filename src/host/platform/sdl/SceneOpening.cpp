/*
 * Gets a window or picture ready to start: checks and opens its first scene, picks the preference
 * store and works out a simulated safe area. An opener replaces the scene files, so the file check
 * applies only when none is set.
 */
#include "host/platform/sdl/SceneOpening.h"

#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/scene/SceneManager.h"

namespace snowroll::sdl {

bool SceneCanOpen(const std::string& scene, const SceneOpener& opener) {
    // With an opener this is only a maybe: the name is first tried in OpenScene.
    if (opener || SceneManager::SceneExists(scene)) return true;
    Log::Error("window: there is no scene \"{}\" ({})", scene, SceneManager::SceneFilePath(scene));
    return false;
}

bool OpenScene(World& world, const std::string& scene, const SceneOpener& opener) {
    if (!opener) {
        if (!SceneCanOpen(scene, opener)) return false;
        SceneManager::LoadScene(scene);
        return true;
    }
    if (!opener(world, scene)) {
        Log::Error("window: there is no scene \"{}\"", scene);
        return false;
    }
    return true;
}

void OpenPreferences(const std::string& prefs) {
    if (prefs == PreferenceStore::kInMemory)
        PlayerPrefs::OpenInMemory();
    else if (prefs.empty())
        PlayerPrefs::OpenDefault();
    else
        PlayerPrefs::Open(prefs);
}

Rect NotchedSafeArea(Vector2 screen) {
    // On a 1080x1920 screen the cuts are 96 and 67.2, leaving a height of 1756.8.
    const float top = screen.y * 0.05f, bottom = screen.y * 0.035f;
    return {0, bottom, screen.x, screen.y - top - bottom};
}

}  // namespace snowroll::sdl
