#include "host/audio/AudioSource.h"

#include "host/audio/AudioClips.h"
#include "host/audio/AudioDevice.h"
#include "host/core/World.h"

namespace snowroll {
namespace {

double Now() {
    World* world = World::Current();
    return world ? world->clock().unscaledTime : 0;
}

}  // namespace

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
    Stop();
    const AudioClip* found = FindClip(clip);
    if (!found) return;
    playing_ = found;
    startedAt_ = Now();
    AudioDevice* device = AudioDevice::Current();
    keepsOwnTime_ = !device || !device->open();
    if (!keepsOwnTime_) channel_ = device->Play(*found, loop, volume);
}

void AudioSource::Stop() {
    if (AudioDevice* device = AudioDevice::Current();
        device && channel_ >= 0 && playing_ && device->IsPlaying(channel_, *playing_))
        device->Stop(channel_);
    channel_ = -1;
    playing_ = nullptr;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (keepsOwnTime_) return loop || Now() - startedAt_ < playing_->seconds();
    AudioDevice* device = AudioDevice::Current();
    return device && device->IsPlaying(channel_, *playing_);
}

void AudioSource::SetVolume(float value) {
    volume = value < 0 ? 0 : (value > 1 ? 1 : value);
    if (AudioDevice* device = AudioDevice::Current()) device->SetVolume(channel_, volume);
}

SNOWROLL_REGISTER(AudioSource,
                  {SNOWROLL_FIELD(AudioSource, clip), SNOWROLL_FIELD(AudioSource, volume),
                   SNOWROLL_FIELD(AudioSource, loop), SNOWROLL_FIELD(AudioSource, playOnAwake)},
                  {SNOWROLL_METHOD(AudioSource, Play), SNOWROLL_METHOD(AudioSource, Stop)})

}  // namespace snowroll
