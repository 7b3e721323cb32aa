#include "host/audio/AudioClips.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <initializer_list>
#include <mutex>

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

// Opens over 4 ms and closes over the last 10 ms of a note `length` long, so
// notes meet without a click.
float Gate(float inNote, float length) {
    return std::clamp(std::min(inNote / 0.004f, (length - inNote) / 0.01f), 0.0f, 1.0f);
}

// A soft plucked note.
float Pluck(float t, float hz) { return (Tone(t, hz) * 0.7f + Tone(t, hz * 2) * 0.2f) * Decay(t, 5); }

constexpr float kSeamSeconds = 0.1f;

// Blends the clip's last tenth of a second into its first, so a loop has no
// step at its seam, and drops the tail it blended: a loop is rendered that
// much longer than it plays.
AudioClip Seamless(AudioClip clip) {
    const size_t frames = clip.samples.size() / 2;
    const size_t overlap = std::min(frames / 2, static_cast<size_t>(kSeamSeconds * kAudioRate));
    const size_t kept = frames - overlap;
    for (size_t i = 0; i < overlap; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(overlap);
        for (size_t c = 0; c < 2; ++c) {
            const float head = clip.samples[i * 2 + c];
            const float tail = clip.samples[(kept + i) * 2 + c];
            clip.samples[i * 2 + c] = static_cast<int16_t>(head * w + tail * (1 - w));
        }
    }
    clip.samples.resize(kept * 2);
    return clip;
}

// Notes one after another, each `step` seconds apart, the last one ringing on.
float Arpeggio(float t, std::initializer_list<float> notes, float step) {
    const int last = static_cast<int>(notes.size()) - 1;
    const int n = std::min(last, static_cast<int>(t / step));
    return Pluck(t - static_cast<float>(n) * step, *(notes.begin() + n));
}

float MenuMusic(float t) {
    // A calm loop at 90 bpm: soft chords held over each bar, a slow melody above.
    static const float roots[] = {220, 175, 262, 196};
    static const float melody[] = {440, 523, 494, 440, 392, 440, 523, 587};
    const float beat = 60.0f / 90.0f;
    const int bar = static_cast<int>(t / (beat * 4)) % 4;
    const int step = static_cast<int>(t / (beat * 2)) % 8;
    const float inStep = std::fmod(t, beat * 2);
    const float root = roots[bar];
    const float inBar = std::fmod(t, beat * 4);
    float v = (Tone(t, root) + Tone(t, root * 1.26f) * 0.6f + Tone(t, root * 1.5f) * 0.5f) * 0.12f;
    v *= (0.7f + 0.3f * std::sin(kTau * inBar / (beat * 4))) * Gate(inBar, beat * 4);
    v += Pluck(inStep, melody[step]) * Gate(inStep, beat * 2) * 0.3f;
    return v;
}

float Music(float t) {
    // Eight bars of a bright loop at 120 bpm: bass on the beat, a pluck melody on eighths.
    static const float melody[] = {659, 784, 880, 784, 659, 587, 523, 587, 659, 659, 784, 659, 587, 523, 494, 523};
    static const float bass[] = {131, 131, 175, 196, 131, 131, 175, 196};
    const float beat = 0.5f;
    const int step = static_cast<int>(t / (beat / 2));
    const float inStep = t - static_cast<float>(step) * beat / 2;
    const int bar = static_cast<int>(t / (beat * 4)) % 8;
    const float inBeat = std::fmod(t, beat);
    float v = Pluck(inStep, melody[step % 16]) * Gate(inStep, beat / 2) * 0.35f;
    v += Tone(t, bass[bar]) * Decay(inBeat, 3) * Gate(inBeat, beat) * 0.3f;
    v += Noise(t) * Decay(std::fmod(t + beat / 2, beat), 40) * 0.08f;  // off-beat hat
    return v;
}

}  // namespace

std::vector<AudioClip> SynthesizeClips() {
    std::vector<AudioClip> clips;
    clips.push_back(Render("Click", 0.06f, [](float t) { return Tone(t, 1800) * Decay(t, 70) * 0.6f; }));
    clips.push_back(Render("Coin", 0.35f, [](float t) {
        return (t < 0.08f ? Tone(t, 988) : Tone(t, 1319)) * Decay(t < 0.08f ? t : t - 0.08f, 8) * 0.5f;
    }));
    clips.push_back(Seamless(Render("SnowLoop", 2.0f + kSeamSeconds, [low = 0.0f](float t) mutable {
        // Crunching snow: filtered noise swelling twice a second, under the effects.
        low += (Noise(t) - low) * 0.08f;
        return low * (0.6f + 0.4f * std::sin(kTau * 2 * t)) * 0.65f;
    })));
    clips.push_back(Render("Footstep", 0.12f, [](float t) { return Noise(t) * Decay(t, 35) * 0.3f; }));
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
    clips.push_back(Render("PanelPopUp", 0.18f,
                           [](float t) { return Tone(t, 500 + 2200 * t) * std::sin(3.14159f * t / 0.18f) * 0.5f; }));
    clips.push_back(Render("Notification", 0.6f, [](float t) { return Arpeggio(t, {880, 1175}, 0.12f) * 0.5f; }));
    clips.push_back(Seamless(Render("ClockTick", 1.0f + kSeamSeconds, [](float t) {
        // Tick, tock: a high and a lower knock each half second, a quarter second
        // in, so the loop's seam falls between them.
        const float inHalf = std::fmod(t + 0.25f, 0.5f);
        const float hz = std::fmod(t + 0.25f, 1.0f) < 0.5f ? 2000.0f : 1500.0f;
        return (Tone(inHalf, hz) * 0.6f + Noise(t) * 0.2f) * Decay(inHalf, 120) * 0.6f;
    })));
    clips.push_back(Render("Right", 0.5f, [](float t) { return Arpeggio(t, {784, 1047}, 0.1f) * 0.6f; }));
    clips.push_back(Render("Wrong", 0.45f, [](float t) {
        // Two low buzzes.
        const float inBuzz = std::fmod(t, 0.2f);
        const float buzz = Tone(t, 150) > 0 ? 1.0f : -1.0f;
        return t < 0.4f ? buzz * (inBuzz < 0.15f ? 1.0f : 0.0f) * Decay(inBuzz, 8) * 0.35f : 0.0f;
    }));
    clips.push_back(Render("Catch", 0.25f, [](float t) {
        return (Tone(t, 330 + 400 * t) * 0.6f + Noise(t) * 0.15f) * Decay(t, 14) * 0.7f;
    }));
    clips.push_back(Render("Release", 0.3f, [](float t) {
        return (Tone(t, 700 - 500 * t) * 0.6f + Noise(t) * 0.1f) * Decay(t, 10) * 0.6f;
    }));
    clips.push_back(Render("WalkThrough", 0.7f, [band = 0.0f](float t) mutable {
        // A soft whoosh with a chime on top.
        band += (Noise(t) - band) * 0.1f;
        return band * std::sin(3.14159f * t / 0.7f) * 0.7f + Pluck(t, 1319) * 0.25f;
    }));
    clips.push_back(Seamless(Render("MenuMusic", 4 * 4 * 60.0f / 90.0f + kSeamSeconds, MenuMusic)));
    clips.push_back(Seamless(Render("Music", 16.0f + kSeamSeconds, Music)));
    return clips;
}

namespace {

struct ClipStore {
    std::once_flag started;
    // Its last holder waits for the worker, so the program never ends under it.
    std::shared_future<std::vector<AudioClip>> clips;
};

ClipStore& Store() {
    static ClipStore store;
    return store;
}

}  // namespace

void PrepareClips() {
    ClipStore& store = Store();
    // On a worker where a thread can be had, else on the first lookup.
    std::call_once(store.started, [&] {
        store.clips = std::async(std::launch::async | std::launch::deferred, SynthesizeClips).share();
    });
}

bool ClipsReady() {
    ClipStore& store = Store();
    return store.clips.valid() && store.clips.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const std::vector<AudioClip>& SynthesizedClips() {
    PrepareClips();
    return Store().clips.get();
}

const AudioClip* FindClip(std::string_view name) {
    for (const AudioClip& clip : SynthesizedClips())
        if (clip.name == name) return &clip;
    Log::Error("audio: there is no clip \"{}\"", name);
    return nullptr;
}

}  // namespace snowroll
