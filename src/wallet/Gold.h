#pragma once
// A gold coin on the track. It spins in place; the first "Player" or
// "ControlledAgent" body that enters its trigger volume takes it: the coin
// disappears, bursts, and pays one gold into the wallet.
#include "host/core/Behaviour.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"

namespace snowroll {

class Collider;

class Gold : public Behaviour {
    SNOWROLL_BEHAVIOUR(Gold)
public:
    Ref<MeshRenderer> Renderer;
    Ref<ParticleSystem> PS;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    // Stops the burst and its children, clearing what they emitted.
    void StopParticle();
};

}  // namespace snowroll
