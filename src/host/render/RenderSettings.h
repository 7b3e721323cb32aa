#pragma once
// The look of the whole scene: the sky material (a vertical gradient from
// "_EmissionColor" at the horizon to "_Color" overhead), the sun, the ambient
// light and the fog. One set per world; the game may switch any of it while
// the scene runs.
#include "host/core/Math.h"
#include "host/core/World.h"
#include "host/render/Material.h"

namespace snowroll {

class RenderSettings : public WorldSystem {
public:
    RenderSettings() = default;
    explicit RenderSettings(World&) {}

    // The settings of the current world (defaults when there is none).
    static RenderSettings& Get();

    Material skybox = DefaultSky();
    Vector3 sunDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels
    Color sunColor{1.0f, 0.97f, 0.92f, 1};
    Color ambientLight{0.55f, 0.62f, 0.72f, 1};
    bool fog = true;
    Color fogColor{0.80f, 0.88f, 0.96f, 1};
    float fogStartDistance = 40;
    float fogEndDistance = 160;

    static Material DefaultSky();
};

}  // namespace snowroll
