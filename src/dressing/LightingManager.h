#pragma once
// Gives the middle levels (7 to 14) the second sky of its list; other levels
// keep the sky they have. The sky it replaced comes back when it goes, so a
// later level does not inherit it.
#include <vector>

#include "host/core/Behaviour.h"
#include "host/render/Material.h"

namespace snowroll {

class LightingManager : public Behaviour {
    SNOWROLL_BEHAVIOUR(LightingManager)
public:
    std::vector<Material> skyboxes;

    static bool UsesSecondSky(int level) { return level >= 7 && level <= 14; }

    void Start() override;
    void OnDestroy() override;

private:
    bool replaced_ = false;
    Material previous_;
};

}  // namespace snowroll
