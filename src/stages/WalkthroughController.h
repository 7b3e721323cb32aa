#pragma once
// A marker that blinks its highlight three times when something passes
// through it: 1.25 s in all, ending hidden. A pass during a blink is ignored.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class WalkthroughController : public Behaviour {
    SNOWROLL_BEHAVIOUR(WalkthroughController)
public:
    Ref<GameObject> Blinker;
    bool isBlinking = false;

    void OnTriggerEnter(Collider& other) override;

private:
    Routine Blinking();
};

}  // namespace snowroll
