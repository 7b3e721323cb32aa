#pragma once
// The render sandbox's start button operation: every racer sets off and the
// button goes.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class SandboxStart : public Behaviour {
    SNOWROLL_BEHAVIOUR(SandboxStart)
public:
    Ref<GameObject> button;

    void Begin();
};

}  // namespace snowroll
