#include "host/platform/sdl/SceneOpening.h"

#include "host/core/Log.h"
#include "host/platform/sdl/Sandbox.h"

namespace snowroll::sdl {

bool OpenScene(World& world, const std::string& scene, const SceneOpener& opener) {
    if (scene == kRenderSandbox) {
        BuildRenderSandbox(world);
        return true;
    }
    if (!opener) {
        Log::Error("window: cannot open the scene \"{}\": no scene loader is wired in (\"{}\" is built in)", scene,
                   kRenderSandbox);
        return false;
    }
    if (!opener(world, scene)) {
        Log::Error("window: there is no scene \"{}\"", scene);
        return false;
    }
    return true;
}

Rect NotchedSafeArea(Vector2 screen) {
    const float top = screen.y * 0.05f, bottom = screen.y * 0.035f;
    return {0, bottom, screen.x, screen.y - top - bottom};
}

}  // namespace snowroll::sdl
