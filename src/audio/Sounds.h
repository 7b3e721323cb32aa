#pragma once
// The sound manager: one audio source per named sound, each optional (a scene
// without sound still runs), one operation per sound, several of them with a
// haptic through Vibrations. The mute setting sets every source's volume, the
// gameplay music at a quarter so it sits under the effects. It also counts
// what it was asked to play, for the headless runs and the tests. The first
// one lasts across scene loads; one a later scene brings removes its object.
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

    Ref<AudioSource> MainMenuTitleTrack;
    Ref<AudioSource> GameplayTitleTrack;
    Ref<AudioSource> ClickSound;
    Ref<AudioSource> PanelPopUpSound;
    Ref<AudioSource> NotificationBarSound;
    Ref<AudioSource> GiphSelectionSound;
    Ref<AudioSource> TimeClockSound;
    Ref<AudioSource> WrongClickedSound;
    Ref<AudioSource> RightClickedSound;
    Ref<AudioSource> GameCompletionSound;
    Ref<AudioSource> GameFailureSound;
    Ref<AudioSource> SwipeSound;
    Ref<AudioSource> CatchSound;
    Ref<AudioSource> ReleaseSound;
    Ref<AudioSource> CoinCollectionSound;
    Ref<AudioSource> WalkThroughSound;
    Ref<AudioSource> StepSound;
    Ref<AudioSource> SnowSound;
    Ref<AudioSource> FootStepSound;
    Ref<AudioSource> ClashSound;
    Ref<AudioSource> TriggerSound;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnClickSound();
    void OnSimplePanelPopUpSound();
    void OnNotificationBarSound();
    void OnGiphSelectionSound();
    // True plays the ticking clock, false stops it; the volume is the mute setting's, never `volume`.
    void OnTimeClockSound(bool flag, float volume);
    void OnWrongClickedSound();
    void OnRightClickedSound();
    void OnGamePlaySoundOff();
    // Both stop the gameplay music first, whether or not their own sound is set.
    void OnGameCompletionSound();
    void OnGameFailureSound();
    void OnSwipeSound();
    void OnCatchSound();
    void OnReleaseSound();
    void OnCoinCollectionSound();
    void OnWalkThroughSound();
    // The rivals' footsteps and the rolling snow: true starts the sound unless it
    // already plays, false stops it, so callers may report the state every frame.
    void OnFootStepSound(bool flag);
    void OnSnowSound(bool flag);
    // Balls clash, a racer falls.
    void OnClashSound();
    // A trigger tile touched (hazard and colour patches).
    void OnTriggerSound();
    // The gameplay music, from the start button.
    void OnPlayTrack();
    // Every set source at 1, or 0 when muted; the gameplay music at a quarter of that.
    void UpdateSoundValues();

    // Stored under "isMuted" as "T" / "F"; assigning applies the volumes.
    static bool isMuted();
    void isMuted(bool value);

    bool IsSnowSoundPlaying() const { return snowSoundPlaying_; }
    bool IsFootStepSoundPlaying() const { return footStepSoundPlaying_; }
    // How many times a sound was started, by its field name ("SnowSound", "ClickSound" …).
    int PlayCount(std::string_view sound) const;

private:
    void Play(std::string_view name, Ref<AudioSource>& source);
    static void Stop(Ref<AudioSource>& source);
    // The play-unless-playing rule; `reported` is the last state a caller gave.
    void Hold(std::string_view name, Ref<AudioSource>& source, bool flag, bool& reported);

    bool snowSoundPlaying_ = false;
    bool footStepSoundPlaying_ = false;
    int sceneLoadedHandler_ = 0;
    std::map<std::string, int, std::less<>> playCounts_;
};

}  // namespace snowroll
