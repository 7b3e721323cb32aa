#include "host/audio/AudioClips.h"

#include <cmath>
#include <functional>

#include "host/core/Log.h"

namespace snowroll {
namespace {

constexpr float kTau = 6.28318530718f;

// A mono voice as a function of time in seconds, made stereo with a pan.
AudioClip Render(std::string name, float seconds, const std::function<float(float)>& voice, float pan = 0) {
    AudioClip clip{std::move(name), {}};
    const size_t frames = static_cast<size_t>(seconds * kAudioRate);
    clip.samples.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / kAudioRate;
        float v = voice(t);
        v = v < -1 ? -1 : (v > 1 ? 1 : v);
        clip.samples[i * 2] = static_cast<int16_t>(v * (1 - std::max(pan, 0.0f)) * 30000);
        clip.samples[i * 2 + 1] = static_cast<int16_t>(v * (1 + std::min(pan, 0.0f)) * 30000);
    }
    return clip;
}

float Decay(float t, float rate) { return std::exp(-t * rate); }

// Deterministic white noise.
float Noise(float t) {
    uint32_t h = static_cast<uint32_t>(t * kAudioRate) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffff) / 32767.5f - 1;
}

float Tone(float t, float hz) { return std::sin(kTau * hz * t); }

// A soft plucked note.
float Pluck(float t, float hz) { return (Tone(t, hz) * 0.7f + Tone(t, hz * 2) * 0.2f) * Decay(t, 5); }

float Music(float t) {
    // Eight bars of a bright loop at 120 bpm: bass on the beat, a pluck melody on eighths.
    static const float melody[] = {659, 784, 880, 784, 659, 587, 523, 587, 659, 659, 784, 659, 587, 523, 494, 523};
    static const float bass[] = {131, 131, 175, 196, 131, 131, 175, 196};
    const float beat = 0.5f;
    const int step = static_cast<int>(t / (beat / 2));
    const float inStep = t - static_cast<float>(step) * beat / 2;
    const int bar = static_cast<int>(t / (beat * 4)) % 8;
    const float inBeat = std::fmod(t, beat);
    float v = Pluck(inStep, melody[step % 16]) * 0.35f;
    v += Tone(t, bass[bar]) * Decay(inBeat, 3) * 0.3f;
    v += Noise(t) * Decay(std::fmod(t + beat / 2, beat), 40) * 0.08f;  // off-beat hat
    return v;
}

std::vector<AudioClip> Build() {
    std::vector<AudioClip> clips;
    clips.push_back(Render("Click", 0.06f, [](float t) { return Tone(t, 1800) * Decay(t, 70) * 0.6f; }));
    clips.push_back(Render("Coin", 0.35f, [](float t) {
        return (t < 0.08f ? Tone(t, 988) : Tone(t, 1319)) * Decay(t < 0.08f ? t : t - 0.08f, 8) * 0.5f;
    }));
    clips.push_back(Render("SnowLoop", 2.0f, [low = 0.0f](float t) mutable {
        // Crunching snow: noise swelling twice a second, seamless over the loop.
        low += (Noise(t) - low) * 0.08f;
        return low * (0.6f + 0.4f * std::sin(kTau * 2 * t)) * 0.9f;
    }));
    clips.push_back(Render("Footstep", 0.12f, [](float t) { return Noise(t) * Decay(t, 35) * 0.45f; }));
    clips.push_back(
        Render("Clash", 0.5f, [](float t) { return (Noise(t) * 0.6f + Tone(t, 90 * (1 - t)) * 0.6f) * Decay(t, 9); }));
    clips.push_back(Render("TriggerTick", 0.05f, [](float t) { return Tone(t, 2600) * Decay(t, 90) * 0.4f; }));
    clips.push_back(Render("Complete", 1.2f, [](float t) {
        static const float notes[] = {523, 659, 784, 1047};
        const int n = std::min(3, static_cast<int>(t / 0.15f));
        return Pluck(t - static_cast<float>(n) * 0.15f, notes[n]) * 0.6f;
    }));
    clips.push_back(Render("Fail", 1.0f, [](float t) {
        return (Tone(t, 392 - 180 * t) * 0.5f + Tone(t, 196 - 90 * t) * 0.3f) * Decay(t, 2.5f);
    }));
    clips.push_back(Render("Swipe", 0.25f, [band = 0.0f](float t) mutable {
        band += (Noise(t) - band) * (0.05f + t * 1.2f);
        return band * std::sin(3.14159f * t / 0.25f) * 0.8f;
    }));
    clips.push_back(Render("Music", 16.0f, Music));
    return clips;
}

}  // namespace

const std::vector<AudioClip>& SynthesizedClips() {
    static const std::vector<AudioClip> clips = Build();
    return clips;
}

const AudioClip* FindClip(std::string_view name) {
    for (const AudioClip& clip : SynthesizedClips())
        if (clip.name == name) return &clip;
    Log::Error("audio: there is no clip \"{}\"", name);
    return nullptr;
}

}  // namespace snowroll
