/*
 * Plays a named clip for a scene object, either through the current device or, with none open, by
 * comparing clock time with the clip's length. That choice is made at each Play and kept until the
 * next one, and isPlaying follows it. Listeners are shared by the sources and hear of a start
 * after the source's state is set.
 */
#include "host/audio/AudioSource.h"

#include <map>

#include "host/audio/AudioClips.h"
#include "host/audio/AudioDevice.h"
#include "host/core/World.h"

namespace snowroll {
namespace {

// Without a world the time is 0.
double Now() {
    World* world = World::Current();
    return world ? world->clock().unscaledTime : 0;
}

struct PlayListeners {
    std::map<int, AudioSource::PlayListener> listeners;
    int nextId = 1;
};

PlayListeners& Listeners() {
    static PlayListeners state;
    return state;
}

}  // namespace

// The clips are made on a worker from the moment a scene with sound comes to life.
void AudioSource::Awake() { PrepareClips(); }

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

// An unknown clip name leaves the source stopped and tells no listener. A device that refuses the
// clip leaves channel_ at -1, so isPlaying is false, yet listeners are still told.
void AudioSource::Play() {
    Stop();
    const AudioClip* found = FindClip(clip);
    if (!found) return;
    playing_ = found;
    startedAt_ = Now();
    AudioDevice* device = AudioDevice::Current();
    keepsOwnTime_ = !device || !device->open();
    if (!keepsOwnTime_) channel_ = device->Play(*found, loop, volume);
    // A copy, so a listener may add or remove listeners while the loop runs.
    const auto listeners = Listeners().listeners;
    for (const auto& [id, listener] : listeners) listener(*this);
}

int AudioSource::AddPlayListener(PlayListener listener) {
    const int id = Listeners().nextId++;
    Listeners().listeners.emplace(id, std::move(listener));
    return id;
}

void AudioSource::RemovePlayListener(int id) { Listeners().listeners.erase(id); }

// The channel is halted only while it still holds this clip, since it may have gone to another
// sound after ours ended.
void AudioSource::Stop() {
    if (AudioDevice* device = AudioDevice::Current();
        device && channel_ >= 0 && playing_ && device->IsPlaying(channel_, *playing_))
        device->Stop(channel_);
    channel_ = -1;
    playing_ = nullptr;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    // A one-second clip started at 10.0 plays at 10.5 and has ended at 11.0; a looping one lasts
    // until Stop.
    if (keepsOwnTime_) return loop || Now() - startedAt_ < playing_->seconds();
    AudioDevice* device = AudioDevice::Current();
    return device && device->IsPlaying(channel_, *playing_);
}

// Keeps the clamped value for later plays and applies it to the current channel; the device
// ignores channel -1.
void AudioSource::SetVolume(float value) {
    volume = value < 0 ? 0 : (value > 1 ? 1 : value);
    if (AudioDevice* device = AudioDevice::Current()) device->SetVolume(channel_, volume);
}

SNOWROLL_REGISTER(AudioSource,
                  {SNOWROLL_FIELD(AudioSource, clip), SNOWROLL_FIELD(AudioSource, volume),
                   SNOWROLL_FIELD(AudioSource, loop), SNOWROLL_FIELD(AudioSource, playOnAwake)},
                  {SNOWROLL_METHOD(AudioSource, Play), SNOWROLL_METHOD(AudioSource, Stop)})

}  // namespace snowroll
