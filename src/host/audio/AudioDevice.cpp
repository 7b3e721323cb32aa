/*
 * Opens the sound output, hands clips to SDL_mixer channels and answers questions about them by
 * channel number. The constructor tries the real driver first, then the dummy one, and registers
 * itself as the current device once either opens. Playing wraps a clip's samples in a chunk on
 * first use and keeps that chunk until the destructor, which halts playback before freeing
 * anything.
 */
#include "host/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unordered_map>

#include "host/audio/AudioClips.h"
#include "host/core/Log.h"

namespace snowroll {
namespace {

AudioDevice* current = nullptr;

// On failure the subsystem is shut down again, so a second call starts afresh and picks up a
// changed driver hint.
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // No format changes allowed: SDL converts, so the synthesized buffers play as they are.
    if (Mix_OpenAudioDevice(kAudioRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Clamps to [0, 1], then rounds to the mixer's 0 to 128 steps: 0.3 gives 38.4, plus 0.5 is 38.9,
// cut to 38.
int ToMixVolume(float volume) {
    const float v = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

struct AudioDevice::Impl {
    bool open = false;
    bool silent = false;
    // Keyed by the clip's address, so a clip must stay where it is once played.
    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks;

    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        auto it = chunks.find(&clip);
        if (it != chunks.end()) return it->second;
        // The clip's buffer lives as long as the program, longer than the chunk.
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(reinterpret_cast<const Uint8*>(clip.samples.data())),
                                             static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
        // A null chunk is stored too, so a clip that failed to load is not tried again.
        chunks.emplace(&clip, chunk);
        return chunk;
    }
};

AudioDevice::AudioDevice() : impl_(std::make_unique<Impl>()) {
    impl_->open = OpenMixer();
    if (!impl_->open) {
        // Copied before the second attempt, which can overwrite the mixer's error text.
        const std::string reason = Mix_GetError();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        impl_->open = OpenMixer();
        impl_->silent = true;
        Log::Info("audio: no sound device ({}), the game plays silently", reason);
    }
    if (!impl_->open) {
        Log::Error("audio: even the silent driver does not start: {}", Mix_GetError());
        return;
    }
    Mix_AllocateChannels(24);
    current = this;
}

AudioDevice::~AudioDevice() {
    if (current == this) current = nullptr;
    if (!impl_->open) return;
    // Channels must let go of their chunks before these are freed.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : impl_->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice* AudioDevice::Current() { return current; }
bool AudioDevice::open() const { return impl_->open; }
bool AudioDevice::silent() const { return impl_->silent || !impl_->open; }

int AudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    if (!impl_->open) return -1;
    Mix_Chunk* chunk = impl_->ChunkOf(clip);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        Log::Error("audio: cannot play \"{}\": {}", clip.name, Mix_GetError());
        return -1;
    }
    // The channel is known only once playback has begun, and it may still carry the volume of an
    // earlier sound.
    Mix_Volume(channel, ToMixVolume(volume));
    return channel;
}

void AudioDevice::Stop(int channel) {
    if (impl_->open && channel >= 0) Mix_HaltChannel(channel);
}

// Channels are reused, so a busy channel counts only while it holds this clip's chunk.
bool AudioDevice::IsPlaying(int channel, const AudioClip& clip) const {
    if (!impl_->open || channel < 0) return false;
    auto it = impl_->chunks.find(&clip);
    return it != impl_->chunks.end() && Mix_Playing(channel) && Mix_GetChunk(channel) == it->second;
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (impl_->open && channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

}  // namespace snowroll
