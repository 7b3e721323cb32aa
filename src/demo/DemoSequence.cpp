/*
 * Steps a routine through the host's waits, logging the frame or time after each, then hands over
 * to a chain of delayed Spawn calls. Each Spawn makes one flake and books the next until the count
 * is reached. The two sides share only `spawned`: Spawn raises it and the routine polls it to know
 * when to log the end. The flakes then fall on their own, one move per physics step.
 */
#include "demo/DemoSequence.h"
#include "host/core/Log.h"
#include "host/core/World.h"

namespace snowroll {

SNOWROLL_REGISTER(DemoSequence,
                  {SNOWROLL_FIELD(DemoSequence, firstWait), SNOWROLL_FIELD(DemoSequence, spawnDelay),
                   SNOWROLL_FIELD(DemoSequence, spawnCount), SNOWROLL_FIELD(DemoSequence, flakeTemplate),
                   SNOWROLL_FIELD(DemoSequence, spawned)},
                  {SNOWROLL_METHOD(DemoSequence, Spawn)})

SNOWROLL_REGISTER(DemoFlake, {SNOWROLL_FIELD(DemoFlake, fallSpeed), SNOWROLL_FIELD(DemoFlake, steps)}, {})

void DemoSequence::Start() {
    Log::Info("Demo: start at frame {}", Time::frameCount());
    StartRoutine(Sequence());
}

Routine DemoSequence::Sequence() {
    co_await wait::Seconds(firstWait);
    Log::Info("Demo: waited {} s, time {:.3f}", firstWait, Time::time());
    const int frame = Time::frameCount();
    co_await wait::NextFrame();
    Log::Info("Demo: next frame ({} after {})", Time::frameCount(), frame);
    co_await wait::EndOfFrame();
    Log::Info("Demo: end of frame {}", Time::frameCount());
    co_await wait::NextPhysicsStep();
    Log::Info("Demo: after a physics step, fixed time step {} s", Time::fixedDeltaTime());
    // Booked by name, so the string must match the method listed in the registration above.
    Invoke("Spawn", spawnDelay);
    co_await wait::Until([this] { return spawned >= spawnCount; });
    Log::Info("Demo: {} flakes spawned, time {:.3f}", spawned, Time::time());
}

void DemoSequence::Spawn() {
    // Without a template nothing is counted or booked again, so Sequence goes on waiting.
    if (!flakeTemplate) {
        Log::Error("Demo: no flake template to spawn from");
        return;
    }
    // The running count sets both place and name: with a count of 3, Flake0 stands at x 0, Flake1
    // at x 2 and Flake2 at x 4.
    GameObject& flake = GameObject::Instantiate(*flakeTemplate, Vector3(static_cast<float>(spawned) * 2.0f, 5, 0),
                                                Quaternion(1, 0, 0, 0));
    // Switched on here so that the template itself can stay inactive in the scene.
    flake.SetActive(true);
    flake.SetName("Flake" + std::to_string(spawned));
    ++spawned;
    Log::Info("Demo: spawned {} at time {:.3f}", flake.name(), Time::time());
    if (spawned < spawnCount) Invoke("Spawn", spawnDelay);
}

void DemoFlake::FixedUpdate() {
    ++steps;
    transform().Translate(Vector3(0, -fallSpeed * Time::deltaTime(), 0));
}

}  // namespace snowroll
