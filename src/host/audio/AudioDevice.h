#pragma once
// The sound output while a window runs. It opens the sound card through
// SDL2_mixer; with none it falls back to SDL's silent "dummy" driver (said
// once in the log), so sources still play, end and loop on time. Without a
// device at all (tests, the headless runner) sources keep time by themselves.
#include <memory>
#include <string_view>

namespace snowroll {

struct AudioClip;

class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The open device, or null.
    static AudioDevice* Current();
    bool open() const;
    bool silent() const;

    // A channel number, or -1 when the clip could not start.
    int Play(const AudioClip& clip, bool loop, float volume);
    void Stop(int channel);
    bool IsPlaying(int channel, const AudioClip& clip) const;
    void SetVolume(int channel, float volume);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace snowroll
