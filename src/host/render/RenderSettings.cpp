/*
 * Finds the settings through the current world; callers without a world share one static set,
 * changes to it included.
 */
#include "host/render/RenderSettings.h"

namespace snowroll {

RenderSettings& RenderSettings::Get() {
    if (World* world = World::Current()) return world->GetSystem<RenderSettings>();
    static RenderSettings fallback;
    return fallback;
}

Material RenderSettings::DefaultSky() {
    Material sky;
    sky.name = "Sky";
    sky.color = {0.38f, 0.62f, 0.92f, 1};
    sky.emissionColor = {0.86f, 0.92f, 0.98f, 1};
    return sky;
}

}  // namespace snowroll
