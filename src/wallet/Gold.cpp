/*
 * Turns the coin each frame and, on contact, hides it, plays the burst and pays the wallet. The
 * visible part comes first and does not need the wallet; the payment, the gameplay screen and the
 * sound follow it. StopParticle runs later by a timed call to end the burst.
 */
#include "wallet/Gold.h"

#include "audio/Sounds.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Transform.h"
#include "host/physics/Collider.h"
#include "screens/GamePlayUIController.h"
#include "wallet/GoldController.h"

namespace snowroll {
namespace {

// A fixed turn each frame, whatever the frame's length.
constexpr float kSpinDegreesPerFrame = 5;
constexpr float kBurstSeconds = 0.5f;

}  // namespace

void Gold::Update() {
    // The same turn every frame, worked out once.
    static const Quaternion spin = math::Euler({0, kSpinDegreesPerFrame, 0});
    transform().RotateBy(spin);
}

void Gold::OnTriggerEnter(Collider& other) {
    const bool player = other.CompareTag("Player");
    if (!player && !other.CompareTag("ControlledAgent")) return;

    // Taken once: the volume and the coin go before anything else.
    if (Collider* volume = GetComponent<Collider>()) volume->SetEnabled(false);
    if (MeshRenderer* coin = Renderer.Get()) coin->SetEnabled(false);
    if (ParticleSystem* burst = PS.Get()) burst->Play();
    // Called by name, so renaming StopParticle means changing this string too.
    Invoke("StopParticle", kBurstSeconds);

    GoldController* wallet = GoldController::Instance;
    if (!wallet) {
        Log::Error("Gold on {}: no gold wallet to pay into", name());
        return;
    }
    wallet->AddGold(1);
    // A ControlledAgent body pays into the same wallet but does not refresh the screen. Gold()
    // already includes this coin, as AddGold stores the balance before it returns.
    if (player && GamePlayUIController::Instance)
        GamePlayUIController::Instance->UpdateGoldValue(static_cast<float>(wallet->Gold()));
    if (Sounds::Instance) Sounds::Instance->OnCoinCollectionSound();
}

void Gold::StopParticle() {
    ParticleSystem* burst = PS.Get();
    if (!burst) return;
    for (ParticleSystem* effect : burst->gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        // Stopped first, so nothing new is emitted after the clear.
        effect->Stop();
        effect->Clear();
    }
}

SNOWROLL_REGISTER(Gold, {SNOWROLL_FIELD(Gold, Renderer), SNOWROLL_FIELD(Gold, PS)},
                  {SNOWROLL_METHOD(Gold, StopParticle)})

}  // namespace snowroll
