/*
 * Swaps the global skybox on start if the saved level number calls for it, and undoes the swap on
 * destruction, with replaced_ linking the two.
 */
#include "dressing/LightingManager.h"

#include "host/core/Log.h"
#include "host/render/RenderSettings.h"
#include "match/SavedKeys.h"

namespace snowroll {

void LightingManager::Start() {
    const int level = saved::LevelNumber.Get();
    if (!UsesSecondSky(level)) return;
    if (skyboxes.size() < 2) {
        Log::Error("LightingManager on {}: level {} wants the second sky, but the list holds {}", name(), level,
                   skyboxes.size());
        return;
    }
    previous_ = RenderSettings::Get().skybox;
    RenderSettings::Get().skybox = skyboxes[1];
    replaced_ = true;
}

void LightingManager::OnDestroy() {
    // Without the flag, a manager that swapped nothing would overwrite the current sky with an
    // unset material.
    if (replaced_) RenderSettings::Get().skybox = previous_;
    replaced_ = false;
}

SNOWROLL_REGISTER(LightingManager, {SNOWROLL_FIELD(LightingManager, skyboxes)}, {})

}  // namespace snowroll
