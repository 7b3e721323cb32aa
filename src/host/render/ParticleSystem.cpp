/*
 * Tracks whether an effect is playing and for how long; it draws nothing itself.
 */
#include "host/render/ParticleSystem.h"

#include "host/core/World.h"

namespace snowroll {

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    // A looping effect does not count time, so Stop() is what ends it.
    if (!playing_ || loop) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= duration) playing_ = false;
}

// Calling it on an effect already playing restarts the clock and counts as another play.
void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

SNOWROLL_REGISTER(ParticleSystem,
                  {SNOWROLL_FIELD(ParticleSystem, duration), SNOWROLL_FIELD(ParticleSystem, loop),
                   SNOWROLL_FIELD(ParticleSystem, playOnAwake), SNOWROLL_FIELD(ParticleSystem, look),
                   SNOWROLL_FIELD(ParticleSystem, startColor)},
                  {SNOWROLL_METHOD(ParticleSystem, Play), SNOWROLL_METHOD(ParticleSystem, Stop),
                   SNOWROLL_METHOD(ParticleSystem, Clear)})

}  // namespace snowroll
