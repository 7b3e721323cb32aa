#pragma once
// The render sandbox's camera: behind and above its target, looking a little
// ahead of it.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class SandboxFollow : public Behaviour {
    SNOWROLL_BEHAVIOUR(SandboxFollow)
public:
    Ref<GameObject> target;

    void LateUpdate() override;
};

}  // namespace snowroll
