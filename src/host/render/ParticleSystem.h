#pragma once
// A particle effect: plays for `duration` seconds of scaled time (or until
// stopped when it loops).
#include "host/core/Behaviour.h"

namespace snowroll {

// What the effect throws: white snow flakes in its colour, or confetti of many colours.
enum class ParticleLook { Snow, Confetti };

class ParticleSystem : public Behaviour {
    SNOWROLL_BEHAVIOUR(ParticleSystem)
public:
    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;
    ParticleLook look = ParticleLook::Snow;
    Color startColor{1, 1, 1, 1};

    void Start() override;
    void Update() override;

    void Play();
    void Stop();
    void Clear() { ++clearCount_; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }
    int clearCount() const { return clearCount_; }

private:
    bool playing_ = false;
    float elapsed_ = 0;
    int playCount_ = 0;
    int clearCount_ = 0;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::ParticleLook, Snow, Confetti)
