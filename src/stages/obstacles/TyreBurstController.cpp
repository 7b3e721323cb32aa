/*
 * Runs two things side by side: a routine begun in Start that swings the spikes over and over, and
 * a trigger handler that answers a wheel. They meet in SpikeCollider, which the routine switches
 * off for the hold and on again before the fall. The handler finds the tyre by the entering
 * object's name through WheelsDetector::Instance, so that registry must have woken before a wheel
 * arrives.
 */
#include "stages/obstacles/TyreBurstController.h"

#include "host/core/Log.h"
#include "host/core/World.h"
#include "match/GameController.h"
#include "stages/obstacles/WheelsDetector.h"

namespace snowroll {
namespace {
constexpr float kSwing = 30;       // degrees
constexpr float kSwingSpeed = 30;  // degrees per second
constexpr float kHoldSeconds = 5;
constexpr float kRestSeconds = 2;
constexpr float kBurstDivisor = 1.5f;

WheelCollider* WheelNamed(const WheelsDetector& wheels, const std::string& name) {
    if (name == "FL") return wheels.FL.Get();
    if (name == "FR") return wheels.FR.Get();
    if (name == "BL") return wheels.BL.Get();
    if (name == "BR") return wheels.BR.Get();
    return nullptr;
}
bool IsWheelName(const std::string& name) { return name == "FL" || name == "FR" || name == "BL" || name == "BR"; }
}  // namespace

void TyreBurstController::Start() {
    // Missing references are reported once here; Tilt and SwitchSpikes then skip them, so the
    // cycle still runs.
    if (!Spikes) Log::Error("TyreBurstController on {}: no Spikes to swing", name());
    if (!SpikeCollider) Log::Error("TyreBurstController on {}: no SpikeCollider to switch", name());
    StartRoutine(SpikesRoutiner());
}

Routine TyreBurstController::SpikesRoutiner() {
    for (;;) {
        // Rise.
        angle = 0;
        while (angle < kSwing) {
            angle += Time::deltaTime() * kSwingSpeed;
            Tilt(angle);
            co_await wait::EndOfFrame();
        }
        // Hold, harmless.
        angle = kSwing;
        // The last step of the rise can pass 30°, so the angle is set exactly before the hold.
        Tilt(angle);
        SwitchSpikes(false);
        co_await wait::Seconds(kHoldSeconds);
        SwitchSpikes(true);
        // Fall; the last step may end a little below 0°.
        while (angle > 0) {
            angle -= Time::deltaTime() * kSwingSpeed;
            Tilt(angle);
            co_await wait::EndOfFrame();
        }
        // Rest.
        co_await wait::Seconds(kRestSeconds);
    }
}

void TyreBurstController::Tilt(float degrees) {
    if (Spikes) Spikes->transform().SetLocalRotation(math::Euler(0, 0, degrees));
}

void TyreBurstController::SwitchSpikes(bool on) {
    if (SpikeCollider) SpikeCollider->SetEnabled(on);
}

void TyreBurstController::OnTriggerEnter(Collider& other) {
    const std::string& wheelName = other.gameObject().name();
    if (!IsWheelName(wheelName)) return;
    const WheelsDetector* wheels = WheelsDetector::Instance;
    WheelCollider* wheel = wheels ? WheelNamed(*wheels, wheelName) : nullptr;
    if (!wheel) {
        Log::Error("TyreBurstController on {}: no wheel {} in the wheel registry (WheelsDetector) to burst", name(),
                   wheelName);
    } else {
        // The division works on the current radius: 0.36 becomes 0.24, and a second burst would
        // make it 0.16. Switching off the entering collider below keeps that wheel from coming in
        // again.
        wheel->SetRadius(wheel->radius / kBurstDivisor);
        Log::Info("TyreBurstController on {}: tyre {} burst, radius now {:.3g}", name(), wheelName, wheel->radius);
    }
    // This and the failed match follow even when no wheel was found.
    other.SetEnabled(false);
    // The routine is started on the match controller, so it does not depend on this strip staying
    // alive.
    if (GameController* match = GameController::Instance)
        match->StartRoutine(match->GameFailed(1));
    else
        Log::Error("TyreBurstController on {}: no match controller to fail", name());
}

SNOWROLL_REGISTER(TyreBurstController,
                  {SNOWROLL_FIELD(TyreBurstController, Spikes), SNOWROLL_FIELD(TyreBurstController, SpikeCollider)}, {})

}  // namespace snowroll
