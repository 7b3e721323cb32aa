#include "audio/Sounds.h"

namespace snowroll {

Sounds* Sounds::Instance = nullptr;

void Sounds::Start() { Instance = this; }

void Sounds::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Sounds::OnSnowSound(bool flag) {
    if (flag && !snowSoundPlaying_) Played("SnowSound");
    snowSoundPlaying_ = flag;
}

void Sounds::OnClashSound() { Played("ClashSound"); }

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

SNOWROLL_REGISTER(Sounds, {}, {SNOWROLL_METHOD(Sounds, OnClashSound)})

}  // namespace snowroll
