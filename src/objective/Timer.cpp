/*
 * Handles a pickup from touch to burst: the touch hides it, starts its particles and pays its
 * seconds into the time bank, and a delayed call ends the particles. The object itself stays
 * active throughout.
 */
#include "objective/Timer.h"

#include "audio/Sounds.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "host/render/ParticleSystem.h"
#include "objective/TimerController.h"

namespace snowroll {

// Five degrees a frame, however long the frame.
void Timer::Update() {
    // The same turn every frame, worked out once.
    static const Quaternion spin = math::Euler({0, 5, 0});
    // At 60 frames a second this is 300 degrees a second, a full turn every 72 frames.
    transform().RotateBy(spin);
}

void Timer::OnTriggerEnter(Collider& other) {
    // The flag is raised before anything else happens, so a second touch cannot pay out again.
    if (collected_ || !(other.CompareTag("Player") || other.CompareTag("ControlledAgent"))) return;
    collected_ = true;
    if (Collider* trigger = GetComponent<Collider>()) trigger->SetEnabled(false);
    if (MeshRenderer* mesh = Renderer.Get()) mesh->SetEnabled(false);
    if (ParticleSystem* effect = PS.Get()) effect->Play();
    // The call goes by name, so renaming StopParticle means changing this string and the
    // registration too.
    Invoke("StopParticle", 0.5f);
    if (TimerController* bank = TimerController::Instance)
        bank->TotalTime += AdditionalTime;
    else
        Log::Error("Timer on {}: no timer controller to add {} s to", name(), AdditionalTime);
    if (Sounds* sounds = Sounds::Instance) sounds->OnCoinCollectionSound();
}

void Timer::StopParticle() {
    if (ParticleSystem* effect = PS.Get()) {
        // Stop ends the emission and Clear removes the particles still in the air.
        effect->Stop();
        effect->Clear();
    }
}

SNOWROLL_REGISTER(Timer,
                  {SNOWROLL_FIELD(Timer, AdditionalTime), SNOWROLL_FIELD(Timer, Renderer), SNOWROLL_FIELD(Timer, PS)},
                  {SNOWROLL_METHOD(Timer, StopParticle)})

}  // namespace snowroll
