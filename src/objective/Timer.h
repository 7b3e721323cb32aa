#pragma once
// A time pickup: it spins where it stands, and the first player or controlled
// agent to touch it adds its seconds to the time bank. It works once.
#include "host/core/Behaviour.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

class MeshRenderer;
class ParticleSystem;

class Timer : public Behaviour {
    SNOWROLL_BEHAVIOUR(Timer)
public:
    int AdditionalTime = 5;
    Ref<MeshRenderer> Renderer;
    Ref<ParticleSystem> PS;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void StopParticle();

    bool Collected() const { return collected_; }

private:
    bool collected_ = false;
};

}  // namespace snowroll
