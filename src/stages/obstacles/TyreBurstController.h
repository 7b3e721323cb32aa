#pragma once
// The spike strip. Its spikes swing through a fixed cycle about their local z
// axis: rise to 30° over about a second, hold there for 5 s with
// `SpikeCollider` off, fall back over about a second, rest for 2 s, again.
// A wheel named "FL", "FR", "BL" or "BR" that runs into the strip's trigger
// volume bursts that tyre of the scene's wheel registry (its radius ÷ 1.5),
// loses its collider and fails the match a second later.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"
#include "host/physics/Collider.h"

namespace snowroll {

class TyreBurstController : public Behaviour {
    SNOWROLL_BEHAVIOUR(TyreBurstController)
public:
    Ref<GameObject> Spikes;
    // The volume wheels run into; off while the spikes are held.
    Ref<BoxCollider> SpikeCollider;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // The spikes' tilt in degrees, for the trace and the tests.
    float tilt() const { return angle; }

private:
    Routine SpikesRoutiner();
    void Tilt(float degrees);
    void SwitchSpikes(bool on);

    float angle = 0;
};

}  // namespace snowroll
