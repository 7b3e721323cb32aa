#pragma once
// A sound player on a scene object: plays its clip from the start, stops,
// says whether it plays and has a volume in [0, 1]. With no audio device it
// keeps the clip's time itself, so the game behaves the same without sound.
#include <functional>
#include <string>

#include "host/core/Behaviour.h"

namespace snowroll {

struct AudioClip;

class AudioSource : public Behaviour {
    SNOWROLL_BEHAVIOUR(AudioSource)
public:
    std::string clip;  // a synthesized clip's name (AudioClips.h)
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // From the start, even when it already plays.
    void Play();
    void Stop();
    bool isPlaying() const;
    void SetVolume(float value);

    // Told each time a source starts its clip (the headless trace prints it); the id removes the listener.
    using PlayListener = std::function<void(const AudioSource& source)>;
    static int AddPlayListener(PlayListener listener);
    static void RemovePlayListener(int id);

private:
    const AudioClip* playing_ = nullptr;
    int channel_ = -1;
    double startedAt_ = 0;       // real seconds, for keeping time without a device
    bool keepsOwnTime_ = false;  // started while no device was open
};

}  // namespace snowroll
