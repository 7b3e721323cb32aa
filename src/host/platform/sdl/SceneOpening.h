#pragma once
// Opening the first scene of a window or a picture, and the simulated notch.
#include <string>

#include "host/platform/sdl/WindowApp.h"
#include "host/ui/Screen.h"

namespace snowroll::sdl {

// The opener, else the scene manager's scene file; an error in the log when there is no such scene.
bool OpenScene(World& world, const std::string& scene, const SceneOpener& opener);
// Whether OpenScene may succeed, known before any window opens: false, with
// the same error, for a scene file that is not there.
bool SceneCanOpen(const std::string& scene, const SceneOpener& opener);

// The preference store: a file, ":memory:", or the player's own when empty.
void OpenPreferences(const std::string& prefs);

// A phone's notch at the top and home bar at the bottom.
Rect NotchedSafeArea(Vector2 screen);

}  // namespace snowroll::sdl
