#include "audio/Sounds.h"

namespace snowroll {

Sounds* Sounds::Instance = nullptr;

void Sounds::Awake() { Instance = this; }

void Sounds::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Sounds::OnSnowSound(bool flag) {
    // Play unless it already plays, so callers may report the state every step.
    if (flag && !snowSoundPlaying_) {
        Played("SnowSound");
        if (AudioSource* source = SnowSound.Get()) source->Play();
    } else if (!flag && snowSoundPlaying_) {
        if (AudioSource* source = SnowSound.Get()) source->Stop();
    }
    snowSoundPlaying_ = flag;
}

void Sounds::OnFootStepSound(bool flag) {
    if (flag && !footStepSoundPlaying_) {
        Played("FootStepSound");
        if (AudioSource* source = FootStepSound.Get()) source->Play();
    } else if (!flag && footStepSoundPlaying_) {
        if (AudioSource* source = FootStepSound.Get()) source->Stop();
    }
    footStepSoundPlaying_ = flag;
}

void Sounds::OnClashSound() {
    Played("ClashSound");
    if (AudioSource* source = ClashSound.Get()) source->Play();
}

void Sounds::OnTriggerSound() {
    Played("TriggerSound");
    if (AudioSource* source = TriggerSound.Get()) source->Play();
}

void Sounds::OnPlayTrack() {
    Played("GameplayTitleTrack");
    if (AudioSource* source = GameplayTitleTrack.Get()) source->Play();
}

int Sounds::PlayCount(std::string_view sound) const {
    auto it = playCounts_.find(sound);
    return it == playCounts_.end() ? 0 : it->second;
}

void Sounds::Played(std::string_view sound) {
    auto it = playCounts_.find(sound);
    if (it == playCounts_.end())
        playCounts_.emplace(std::string(sound), 1);
    else
        ++it->second;
}

SNOWROLL_REGISTER(Sounds,
                  {SNOWROLL_FIELD(Sounds, GameplayTitleTrack), SNOWROLL_FIELD(Sounds, SnowSound),
                   SNOWROLL_FIELD(Sounds, FootStepSound), SNOWROLL_FIELD(Sounds, ClashSound),
                   SNOWROLL_FIELD(Sounds, TriggerSound)},
                  {SNOWROLL_METHOD(Sounds, OnClashSound), SNOWROLL_METHOD(Sounds, OnTriggerSound),
                   SNOWROLL_METHOD(Sounds, OnPlayTrack)})

}  // namespace snowroll
