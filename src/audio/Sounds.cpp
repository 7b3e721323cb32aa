/*
 * Turns game events into starts and stops of audio sources, with a haptic request beside several
 * of them. The event methods funnel into Play, which counts and starts, Stop, which only stops, or
 * Hold, which decides between the two from a reported state. Volume takes a separate path:
 * UpdateSoundValues reads the stored mute flag and writes it to the sources at Start, after each
 * scene load, when the flag is assigned and when the gameplay track starts. Unset sources are
 * skipped throughout, so a call needs no check by its caller.
 */
#include "audio/Sounds.h"

#include "audio/Vibrations.h"
#include "host/core/GameObject.h"
#include "host/core/Transform.h"
#include "host/render/Camera.h"
#include "host/scene/SceneManager.h"
#include "match/SavedKeys.h"

namespace snowroll {
namespace {

// Scales the gameplay track against the effects: unmuted it gets 1 * 0.25 = 0.25, muted 0 * 0.25 =
// 0.
constexpr float kGameplayTrackShare = 0.25f;

// Looked up afresh at each call because Vibrations clears its Instance when destroyed; callers
// must test for null and then simply drop the haptic.
Vibrations* Haptic() { return Vibrations::Instance; }

}  // namespace

Sounds* Sounds::Instance = nullptr;

// The first manager lasts for the run; one that a later scene brings (a scene
// that also opens on its own) gives way to it.
void Sounds::Awake() {
    if (Instance && Instance != this) {
        // Returning here keeps the duplicate from taking over Instance or subscribing to scene
        // loads.
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
    // The handler captures this, so it may not outlive the object; the id is kept for OnDestroy to
    // remove it.
    sceneLoadedHandler_ = SceneManager::AddSceneLoaded([this](Scene&, LoadSceneMode) { UpdateSoundValues(); });
}

void Sounds::Start() { UpdateSoundValues(); }

// With no main camera the object keeps its last position.
void Sounds::Update() {
    // The sources are heard where the listener is.
    if (Camera* camera = Camera::main()) transform().SetPosition(camera->transform().position());
}

void Sounds::OnDestroy() {
    SceneManager::RemoveSceneLoaded(sceneLoadedHandler_);
    // A duplicate removed by Awake also passes through here, and the comparison keeps it from
    // clearing the survivor's pointer.
    if (Instance == this) Instance = nullptr;
}

void Sounds::OnClickSound() {
    // The text is the key that PlayCount looks up, so renaming it changes what a caller has to ask
    // for.
    Play("ClickSound", ClickSound);
    if (Vibrations* v = Haptic()) v->OnSelection();
}

void Sounds::OnSimplePanelPopUpSound() { Play("PanelPopUpSound", PanelPopUpSound); }

void Sounds::OnNotificationBarSound() { Play("NotificationBarSound", NotificationBarSound); }

void Sounds::OnGiphSelectionSound() {
    Play("GiphSelectionSound", GiphSelectionSound);
    if (Vibrations* v = Haptic()) v->OnMediumVib();
}

// Unlike Hold, this doesn't test whether the clock already plays: each true report counts and
// calls Play again, so callers should report changes rather than every frame.
void Sounds::OnTimeClockSound(bool flag, float) {
    if (flag)
        Play("TimeClockSound", TimeClockSound);
    else
        Stop(TimeClockSound);
}

void Sounds::OnWrongClickedSound() {
    Play("WrongClickedSound", WrongClickedSound);
    if (Vibrations* v = Haptic()) v->OnFailure();
}

void Sounds::OnRightClickedSound() {
    Play("RightClickedSound", RightClickedSound);
    if (Vibrations* v = Haptic()) v->OnHighVib();
}

// Stopping leaves the play counts as they are.
void Sounds::OnGamePlaySoundOff() { Stop(GameplayTitleTrack); }

void Sounds::OnGameCompletionSound() {
    Stop(GameplayTitleTrack);
    Play("GameCompletionSound", GameCompletionSound);
    if (Vibrations* v = Haptic()) v->OnHighVib();
}

void Sounds::OnGameFailureSound() {
    Stop(GameplayTitleTrack);
    Play("GameFailureSound", GameFailureSound);
    if (Vibrations* v = Haptic()) v->OnFailure();
}

void Sounds::OnSwipeSound() { Play("SwipeSound", SwipeSound); }

void Sounds::OnCatchSound() {
    Play("CatchSound", CatchSound);
    if (Vibrations* v = Haptic()) v->OnMediumVib();
}

void Sounds::OnReleaseSound() {
    Play("ReleaseSound", ReleaseSound);
    if (Vibrations* v = Haptic()) v->OnMediumVib();
}

void Sounds::OnCoinCollectionSound() {
    Play("CoinCollectionSound", CoinCollectionSound);
    if (Vibrations* v = Haptic()) v->OnLowVib();
}

void Sounds::OnWalkThroughSound() { Play("WalkThroughSound", WalkThroughSound); }

// Each held sound has its own flag, so footsteps and snow can overlap without disturbing each
// other's last report.
void Sounds::OnFootStepSound(bool flag) { Hold("FootStepSound", FootStepSound, flag, footStepSoundPlaying_); }

void Sounds::OnSnowSound(bool flag) { Hold("SnowSound", SnowSound, flag, snowSoundPlaying_); }

void Sounds::OnClashSound() {
    Play("ClashSound", ClashSound);
    if (Vibrations* v = Haptic()) v->OnFailure();
}

void Sounds::OnTriggerSound() {
    Play("TriggerSound", TriggerSound);
    if (Vibrations* v = Haptic()) v->OnLowVib();
}

void Sounds::OnPlayTrack() {
    Play("GameplayTitleTrack", GameplayTitleTrack);
    // Reapplies the mute flag so the track just started runs at 0.25, or at 0 when muted.
    UpdateSoundValues();
}

void Sounds::UpdateSoundValues() {
    const float v = isMuted() ? 0.0f : 1.0f;
    // GameplayTitleTrack is left out because it takes the scaled volume below. A newly added
    // source has to join this list, or muting won't reach it.
    for (Ref<AudioSource>* source :
         {&MainMenuTitleTrack, &ClickSound,        &PanelPopUpSound,   &NotificationBarSound, &GiphSelectionSound,
          &TimeClockSound,     &WrongClickedSound, &RightClickedSound, &GameCompletionSound,  &GameFailureSound,
          &SwipeSound,         &CatchSound,        &ReleaseSound,      &CoinCollectionSound,  &WalkThroughSound,
          &StepSound,          &SnowSound,         &FootStepSound,     &ClashSound,           &TriggerSound})
        if (AudioSource* s = source->Get()) s->SetVolume(v);
    if (AudioSource* track = GameplayTitleTrack.Get()) track->SetVolume(v * kGameplayTrackShare);
}

bool Sounds::isMuted() { return saved::isMuted.Get(); }

void Sounds::isMuted(bool value) {
    // Stored first, because UpdateSoundValues reads the flag back through isMuted().
    saved::isMuted.Set(value);
    UpdateSoundValues();
}

int Sounds::PlayCount(std::string_view sound) const {
    // The map's transparent comparator lets a string_view be searched without building a string; a
    // sound never played gives 0 and adds no entry.
    auto it = playCounts_.find(sound);
    return it == playCounts_.end() ? 0 : it->second;
}

// Counts before looking at the source, so a request is recorded even when nothing is set to sound.
// The first request for a name inserts 1, the second makes it 2; a string is built only for that
// first insertion.
void Sounds::Play(std::string_view name, Ref<AudioSource>& source) {
    auto it = playCounts_.find(name);
    if (it == playCounts_.end())
        playCounts_.emplace(std::string(name), 1);
    else
        ++it->second;
    if (AudioSource* s = source.Get()) s->Play();
}

void Sounds::Stop(Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get()) s->Stop();
}

// Without a source, the reports true, true, false, true count two plays, at the first and the
// last. With a source, a repeated true starts it again once it has run out, because the source's
// own state decides.
void Sounds::Hold(std::string_view name, Ref<AudioSource>& source, bool flag, bool& reported) {
    if (flag) {
        // A set source says itself whether it plays; without one the last report stands in.
        AudioSource* s = source.Get();
        if (s ? !s->isPlaying() : !reported) Play(name, source);
    } else {
        Stop(source);
    }
    // Written last, since the test above needs the previous report. IsSnowSoundPlaying and
    // IsFootStepSoundPlaying return this value, so they tell what was last reported, not what the
    // source is doing.
    reported = flag;
}

// The methods listed take no arguments; the operations driven by a flag are not among them.
SNOWROLL_REGISTER(Sounds,
                  {SNOWROLL_FIELD(Sounds, MainMenuTitleTrack),
                   SNOWROLL_FIELD(Sounds, GameplayTitleTrack),
                   SNOWROLL_FIELD(Sounds, ClickSound),
                   SNOWROLL_FIELD(Sounds, PanelPopUpSound),
                   SNOWROLL_FIELD(Sounds, NotificationBarSound),
                   SNOWROLL_FIELD(Sounds, GiphSelectionSound),
                   SNOWROLL_FIELD(Sounds, TimeClockSound),
                   SNOWROLL_FIELD(Sounds, WrongClickedSound),
                   SNOWROLL_FIELD(Sounds, RightClickedSound),
                   SNOWROLL_FIELD(Sounds, GameCompletionSound),
                   SNOWROLL_FIELD(Sounds, GameFailureSound),
                   SNOWROLL_FIELD(Sounds, SwipeSound),
                   SNOWROLL_FIELD(Sounds, CatchSound),
                   SNOWROLL_FIELD(Sounds, ReleaseSound),
                   SNOWROLL_FIELD(Sounds, CoinCollectionSound),
                   SNOWROLL_FIELD(Sounds, WalkThroughSound),
                   SNOWROLL_FIELD(Sounds, StepSound),
                   SNOWROLL_FIELD(Sounds, SnowSound),
                   SNOWROLL_FIELD(Sounds, FootStepSound),
                   SNOWROLL_FIELD(Sounds, ClashSound),
                   SNOWROLL_FIELD(Sounds, TriggerSound)},
                  {SNOWROLL_METHOD(Sounds, OnClickSound), SNOWROLL_METHOD(Sounds, OnSimplePanelPopUpSound),
                   SNOWROLL_METHOD(Sounds, OnNotificationBarSound), SNOWROLL_METHOD(Sounds, OnGiphSelectionSound),
                   SNOWROLL_METHOD(Sounds, OnWrongClickedSound), SNOWROLL_METHOD(Sounds, OnRightClickedSound),
                   SNOWROLL_METHOD(Sounds, OnGamePlaySoundOff), SNOWROLL_METHOD(Sounds, OnGameCompletionSound),
                   SNOWROLL_METHOD(Sounds, OnGameFailureSound), SNOWROLL_METHOD(Sounds, OnSwipeSound),
                   SNOWROLL_METHOD(Sounds, OnCatchSound), SNOWROLL_METHOD(Sounds, OnReleaseSound),
                   SNOWROLL_METHOD(Sounds, OnCoinCollectionSound), SNOWROLL_METHOD(Sounds, OnWalkThroughSound),
                   SNOWROLL_METHOD(Sounds, OnClashSound), SNOWROLL_METHOD(Sounds, OnTriggerSound),
                   SNOWROLL_METHOD(Sounds, OnPlayTrack), SNOWROLL_METHOD(Sounds, UpdateSoundValues)})

}  // namespace snowroll
