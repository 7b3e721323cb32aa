#pragma once
// A hider of the catch demo: the first touch of the player counts as a catch
// on the objective and freezes the hider in a block of ice.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class DemoCatchable : public Behaviour {
    SNOWROLL_BEHAVIOUR(DemoCatchable)
public:
    Ref<GameObject> caughtLook;  // hidden until the catch

    void OnTriggerEnter(Collider& other) override;

    bool caught() const { return caught_; }

private:
    bool caught_ = false;
};

}  // namespace snowroll
