#pragma once
// Lava and water in the render sandbox flow by sliding their mesh's picture.
#include "host/core/Behaviour.h"

namespace snowroll {

class SandboxFlow : public Behaviour {
    SNOWROLL_BEHAVIOUR(SandboxFlow)
public:
    Vector2 velocity{0, 0.2f};  // of the "_MainTex" offset, per second

    void Update() override;
};

}  // namespace snowroll
