#pragma once
// Scrolls the water's picture along x by 0.05 a second, on the water mesh's
// own material.
#include "host/core/Behaviour.h"

namespace snowroll {

class MeshRenderer;

class WaterEffect : public Behaviour {
    SNOWROLL_BEHAVIOUR(WaterEffect)
public:
    Ref<MeshRenderer> WaterMesh;
    Vector2 Tilling{0, 0};

    void Update() override;
};

}  // namespace snowroll
