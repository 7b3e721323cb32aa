#pragma once
// The sound manager: one audio source per named sound, each optional (a scene
// without sound still runs). It also keeps what it was asked to play — the
// rolling-snow loop's state and a count of each request — for the headless
// runs and the tests.
#include <map>
#include <string>
#include <string_view>

#include "host/audio/AudioSource.h"
#include "host/core/Behaviour.h"

namespace snowroll {

class Sounds : public Behaviour {
    SNOWROLL_BEHAVIOUR(Sounds)
public:
    static Sounds* Instance;

    Ref<AudioSource> GameplayTitleTrack;
    Ref<AudioSource> SnowSound;
    Ref<AudioSource> FootStepSound;
    Ref<AudioSource> ClashSound;
    Ref<AudioSource> TriggerSound;

    void Awake() override;
    void OnDestroy() override;

    // The rolling snow loop: true starts it unless it already plays, false stops it.
    void OnSnowSound(bool flag);
    // The rivals' footsteps, shared by them all: true starts them unless they already play, false stops them.
    void OnFootStepSound(bool flag);
    // Balls clash, a racer falls.
    void OnClashSound();
    // A trigger tile touched (hazard patches).
    void OnTriggerSound();
    // The gameplay music, from the start button.
    void OnPlayTrack();

    bool IsSnowSoundPlaying() const { return snowSoundPlaying_; }
    bool IsFootStepSoundPlaying() const { return footStepSoundPlaying_; }
    // How many times a sound was started ("SnowSound", "FootStepSound", "ClashSound", "TriggerSound").
    int PlayCount(std::string_view sound) const;

private:
    void Played(std::string_view sound);

    bool snowSoundPlaying_ = false;
    bool footStepSoundPlaying_ = false;
    std::map<std::string, int, std::less<>> playCounts_;
};

}  // namespace snowroll
