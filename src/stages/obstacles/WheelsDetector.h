#pragma once
// The wheel registry of the one vehicle a scene may hold: its four wheel
// colliders, front left, back left, front right, back right. The spike strip
// bursts the tyre named by the collider that runs into it. The newest
// registry is the one reached.
#include "host/core/Behaviour.h"
#include "host/physics/Collider.h"

namespace snowroll {

class WheelsDetector : public Behaviour {
    SNOWROLL_BEHAVIOUR(WheelsDetector)
public:
    static WheelsDetector* Instance;

    Ref<WheelCollider> FL;
    Ref<WheelCollider> BL;
    Ref<WheelCollider> FR;
    Ref<WheelCollider> BR;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace snowroll
