/*
 * Checks which source and haptic each sound operation triggers, and how the mute and silence
 * settings, scene loads and missing parts affect them. Two tables drive the tests: kSources lists
 * the manager's audio sources, and kOperations ties a call to the source and haptic it should
 * cause. SetUp builds a manager with all those sources beside a haptics manager and runs one
 * frame, so the volumes are already applied when a test begins. Settings pass through the
 * in-memory store, which some tests write directly to get around the manager.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "audio/Sounds.h"
#include "audio/Vibrations.h"
#include "host/haptics/Haptics.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/render/Camera.h"
#include "host/scene/SceneManager.h"
#include "match/SavedKeys.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

using SourceField = Ref<AudioSource> Sounds::*;

// The name serves as the child object's name and as the text that Operation::source is matched
// against. The pointer to member lets a test read, set or clear the manager's reference itself.
struct NamedSource {
    std::string_view name;
    SourceField field;
};

// MainMenuTitleTrack and StepSound have no entry in kOperations. They are still listed so that the
// volume rule covers them and the tests notice if another operation starts them.
const std::vector<NamedSource> kSources = {
    {"MainMenuTitleTrack", &Sounds::MainMenuTitleTrack},
    {"GameplayTitleTrack", &Sounds::GameplayTitleTrack},
    {"ClickSound", &Sounds::ClickSound},
    {"PanelPopUpSound", &Sounds::PanelPopUpSound},
    {"NotificationBarSound", &Sounds::NotificationBarSound},
    {"GiphSelectionSound", &Sounds::GiphSelectionSound},
    {"TimeClockSound", &Sounds::TimeClockSound},
    {"WrongClickedSound", &Sounds::WrongClickedSound},
    {"RightClickedSound", &Sounds::RightClickedSound},
    {"GameCompletionSound", &Sounds::GameCompletionSound},
    {"GameFailureSound", &Sounds::GameFailureSound},
    {"SwipeSound", &Sounds::SwipeSound},
    {"CatchSound", &Sounds::CatchSound},
    {"ReleaseSound", &Sounds::ReleaseSound},
    {"CoinCollectionSound", &Sounds::CoinCollectionSound},
    {"WalkThroughSound", &Sounds::WalkThroughSound},
    {"StepSound", &Sounds::StepSound},
    {"SnowSound", &Sounds::SnowSound},
    {"FootStepSound", &Sounds::FootStepSound},
    {"ClashSound", &Sounds::ClashSound},
    {"TriggerSound", &Sounds::TriggerSound},
};

// One operation, the source it plays and the haptic it asks for (none: no value).
struct Operation {
    std::string_view name;
    // A lambda without captures converts to this plain pointer, so arguments such as the true of a
    // held sound are fixed inside the table entry.
    void (*call)(Sounds&);
    // Must match a name in kSources exactly, or the lookup fails the test.
    std::string_view source;
    // An empty value is a claim too: the operation must then ask for no haptic at all.
    std::optional<HapticPattern> haptic;
};

const std::vector<Operation> kOperations = {
    {"OnClickSound", [](Sounds& s) { s.OnClickSound(); }, "ClickSound", HapticPattern::Selection},
    {"OnSimplePanelPopUpSound", [](Sounds& s) { s.OnSimplePanelPopUpSound(); }, "PanelPopUpSound", {}},
    {"OnNotificationBarSound", [](Sounds& s) { s.OnNotificationBarSound(); }, "NotificationBarSound", {}},
    {"OnGiphSelectionSound", [](Sounds& s) { s.OnGiphSelectionSound(); }, "GiphSelectionSound",
     HapticPattern::MediumImpact},
    {"OnTimeClockSound", [](Sounds& s) { s.OnTimeClockSound(true, 0.2f); }, "TimeClockSound", {}},
    {"OnWrongClickedSound", [](Sounds& s) { s.OnWrongClickedSound(); }, "WrongClickedSound", HapticPattern::Failure},
    {"OnRightClickedSound", [](Sounds& s) { s.OnRightClickedSound(); }, "RightClickedSound", HapticPattern::Success},
    {"OnGameCompletionSound", [](Sounds& s) { s.OnGameCompletionSound(); }, "GameCompletionSound",
     HapticPattern::Success},
    {"OnGameFailureSound", [](Sounds& s) { s.OnGameFailureSound(); }, "GameFailureSound", HapticPattern::Failure},
    {"OnSwipeSound", [](Sounds& s) { s.OnSwipeSound(); }, "SwipeSound", {}},
    {"OnCatchSound", [](Sounds& s) { s.OnCatchSound(); }, "CatchSound", HapticPattern::MediumImpact},
    {"OnReleaseSound", [](Sounds& s) { s.OnReleaseSound(); }, "ReleaseSound", HapticPattern::MediumImpact},
    {"OnCoinCollectionSound", [](Sounds& s) { s.OnCoinCollectionSound(); }, "CoinCollectionSound",
     HapticPattern::LightImpact},
    {"OnWalkThroughSound", [](Sounds& s) { s.OnWalkThroughSound(); }, "WalkThroughSound", {}},
    {"OnFootStepSound", [](Sounds& s) { s.OnFootStepSound(true); }, "FootStepSound", {}},
    {"OnSnowSound", [](Sounds& s) { s.OnSnowSound(true); }, "SnowSound", {}},
    {"OnClashSound", [](Sounds& s) { s.OnClashSound(); }, "ClashSound", HapticPattern::Failure},
    {"OnTriggerSound", [](Sounds& s) { s.OnTriggerSound(); }, "TriggerSound", HapticPattern::LightImpact},
    {"OnPlayTrack", [](Sounds& s) { s.OnPlayTrack(); }, "GameplayTitleTrack", {}},
};

// A sound manager with every source set, each on its own child object (the
// music and the held sounds loop), and a haptics manager beside it.
class SoundsTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Opened before the managers are made, so they start from an empty store and not from
        // settings left by another test.
        PlayerPrefs::OpenInMemory();
        GameObject& root = Make("Sounds");
        sounds = &root.AddComponent<Sounds>();
        Make("Vibrations").AddComponent<Vibrations>();
        for (const NamedSource& named : kSources) {
            // The view is copied into a string because c_str() needs a terminated text; the
            // temporary lives until the whole statement is done.
            AudioSource& source = Make(std::string(named.name).c_str(), &root).AddComponent<AudioSource>();
            const bool held = named.name == "SnowSound" || named.name == "FootStepSound" ||
                              named.name == "GameplayTitleTrack" || named.name == "TimeClockSound";
            source.clip = held ? "SnowLoop" : "Click";
            source.loop = held;
            source.volume = 0.5f;  // a scene's own setting, which the volumes rule replaces
            sounds->*named.field = &source;
        }
        // The manager applies its volumes in this frame, so the sources have to be wired before
        // it.
        Frames(1);
    }
    void TearDown() override {
        // The world goes first, so components being destroyed still find the store open.
        WorldFixture::TearDown();
        PlayerPrefs::Close();
    }

    AudioSource& SourceOf(std::string_view name) {
        for (const NamedSource& named : kSources)
            if (named.name == name) return *(sounds->*named.field).Get();
        // This records a failure without ending the test, and a reference must be returned, so the
        // click source stands in. Callers must not ask for a source they have cleared, as the
        // reference is followed without a check.
        ADD_FAILURE() << "no source " << name;
        return *sounds->ClickSound.Get();
    }

    Sounds* sounds = nullptr;
};

TEST_F(SoundsTest, EachOperationPlaysItsSourceAndAsksForItsHaptic) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        // Sounds from the previous operation would still be playing and would be counted against
        // this one.
        for (const NamedSource& named : kSources) (sounds->*named.field).Get()->Stop();
        // A new capture per operation keeps the requests of earlier ones out of the comparison.
        HapticCapture haptics;
        op.call(*sounds);
        // All sources are checked, not just the expected one, so an operation that starts a second
        // sound fails here.
        for (const NamedSource& named : kSources)
            EXPECT_EQ((sounds->*named.field).Get()->isPlaying(), named.name == op.source) << named.name;
        if (op.haptic)
            EXPECT_EQ(haptics.Requests(), std::vector<HapticPattern>{*op.haptic});
        else
            EXPECT_TRUE(haptics.Requests().empty());
    }
}

TEST_F(SoundsTest, SilentAsksForNoHapticWhileTheSoundsStillPlay) {
    Vibrations::isSilent(true);
    EXPECT_EQ(PlayerPrefs::GetString("isSilent"), "T");
    HapticCapture haptics;
    for (const Operation& op : kOperations) {
        op.call(*sounds);
        EXPECT_TRUE(SourceOf(op.source).isPlaying()) << op.name;
    }
    Vibrations& vibrations = *Vibrations::Instance;
    // Calling the haptics manager directly shows that the silence is enforced there, and does not
    // depend on the sound manager holding back its requests.
    vibrations.OnSelection();
    vibrations.OnLowVib();
    vibrations.OnMediumVib();
    vibrations.OnHighVib();
    vibrations.OnFailure();
    EXPECT_TRUE(haptics.Requests().empty());
    Vibrations::isSilent(false);
    sounds->OnClickSound();
    // The capture has been running since before the silence, so a count of 1 also shows that the
    // suppressed requests were dropped and not saved up for later.
    EXPECT_EQ(haptics.Requests().size(), 1u);
}

TEST_F(SoundsTest, MutedSetsEverySourceToZeroAndUnmutingRestoresTheMix) {
    sounds->isMuted(true);
    EXPECT_EQ(PlayerPrefs::GetString("isMuted"), "T");
    for (const NamedSource& named : kSources) EXPECT_EQ(SourceOf(named.name).volume, 0.0f) << named.name;
    // Unmuting applies the fixed mix, 0.25 for the gameplay music and 1 for the rest; the 0.5 set
    // in SetUp does not come back.
    sounds->isMuted(false);
    EXPECT_EQ(PlayerPrefs::GetString("isMuted"), "F");
    for (const NamedSource& named : kSources)
        EXPECT_EQ(SourceOf(named.name).volume, named.name == "GameplayTitleTrack" ? 0.25f : 1.0f) << named.name;
}

TEST_F(SoundsTest, TheVolumesFollowTheStoreAfterEachSceneLoadAndAtThePlayButton) {
    // The mix was applied when the manager started: the scene's own 0.5 is gone.
    EXPECT_EQ(SourceOf("ClickSound").volume, 1.0f);
    EXPECT_EQ(SourceOf("GameplayTitleTrack").volume, 0.25f);
    // Writing to the store directly leaves the sources untouched, so the change below can only
    // come from the scene load.
    PlayerPrefs::SetString("isMuted", "T");  // the settings of another session
    // An empty scene is enough to trigger the update, and no frame follows, so the volumes must be
    // set during the load itself.
    world->GetSystem<SceneManager>().Open(SceneData{}, LoadSceneMode::Additive);
    EXPECT_EQ(SourceOf("ClickSound").volume, 0.0f);
    PlayerPrefs::SetString("isMuted", "F");
    sounds->OnPlayTrack();
    EXPECT_EQ(SourceOf("GameplayTitleTrack").volume, 0.25f);
    // OnPlayTrack starts just the music, yet the snow sound has its volume back as well: the whole
    // mix is applied again, not the one source.
    EXPECT_EQ(SourceOf("SnowSound").volume, 1.0f);
}

TEST_F(SoundsTest, OnlyTheStoredTextTReadsAsSet) {
    // The near misses rule out ignoring case, trimming spaces and looking at the first letter
    // alone.
    for (const char* text : {"T", "F", "t", "true", "1", "", "TT", " T"}) {
        PlayerPrefs::SetString("isMuted", text);
        PlayerPrefs::SetString("isSilent", text);
        const bool set = std::string_view(text) == "T";
        EXPECT_EQ(Sounds::isMuted(), set) << '"' << text << '"';
        EXPECT_EQ(Vibrations::isSilent(), set) << '"' << text << '"';
    }
    // With the keys gone the defaults apply, and both of them are false.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(Sounds::isMuted());
    EXPECT_FALSE(Vibrations::isSilent());
}

TEST_F(SoundsTest, HeldSoundsStartOnceWhileReportedEveryFrameAndStopOnFalse) {
    for (int frame = 0; frame < 30; ++frame) {
        sounds->OnSnowSound(true);
        sounds->OnFootStepSound(true);
        Frames(1);
    }
    // Thirty reports count as one play. Restarting the loop on each report would give 30 and keep
    // cutting the sound back to its beginning.
    EXPECT_EQ(sounds->PlayCount("SnowSound"), 1);
    EXPECT_EQ(sounds->PlayCount("FootStepSound"), 1);
    EXPECT_TRUE(SourceOf("SnowSound").isPlaying());
    sounds->OnSnowSound(false);
    sounds->OnFootStepSound(false);
    EXPECT_FALSE(SourceOf("SnowSound").isPlaying());
    EXPECT_FALSE(SourceOf("FootStepSound").isPlaying());
    sounds->OnSnowSound(true);
    // After a stop, the next true counts as a new start.
    EXPECT_EQ(sounds->PlayCount("SnowSound"), 2);
}

TEST_F(SoundsTest, TheEndOfAMatchStopsTheMusicEvenWithoutItsOwnSound) {
    using Finish = void (*)(Sounds&);
    const Finish finishes[] = {[](Sounds& s) { s.OnGameCompletionSound(); }, [](Sounds& s) { s.OnGameFailureSound(); },
                               [](Sounds& s) { s.OnGamePlaySoundOff(); }};
    for (const Finish finish : finishes) {
        // With no end sound to play, stopping the music must not hang on that source being set.
        sounds->GameCompletionSound = nullptr;
        sounds->GameFailureSound = nullptr;
        sounds->OnPlayTrack();
        // The music has to be running first, or the check after the finish would pass without
        // anything having been stopped.
        ASSERT_TRUE(SourceOf("GameplayTitleTrack").isPlaying());
        finish(*sounds);
        EXPECT_FALSE(SourceOf("GameplayTitleTrack").isPlaying());
    }
}

TEST_F(SoundsTest, TheClockPlaysAtTheMixVolumeNotItsArgument) {
    // The 0.2 is accepted but has no effect on the volume, which stays at the mix value of 1.
    // Likewise the 0.9 below does not break through the mute.
    sounds->OnTimeClockSound(true, 0.2f);
    EXPECT_TRUE(SourceOf("TimeClockSound").isPlaying());
    EXPECT_EQ(SourceOf("TimeClockSound").volume, 1.0f);
    sounds->isMuted(true);
    sounds->OnTimeClockSound(true, 0.9f);
    EXPECT_EQ(SourceOf("TimeClockSound").volume, 0.0f);
    sounds->OnTimeClockSound(false, 0.9f);
    EXPECT_FALSE(SourceOf("TimeClockSound").isPlaying());
}

TEST_F(SoundsTest, AManagerWithoutSourcesOrHapticsStillAnswersEveryOperation) {
    for (const NamedSource& named : kSources) sounds->*named.field = nullptr;
    GameObject::Destroy(&Vibrations::Instance->gameObject());
    // The destroyed haptics manager is gone, and its Instance empty, once this frame has passed.
    Frames(1);
    ASSERT_EQ(Vibrations::Instance, nullptr);
    HapticCapture haptics;
    // Getting through this loop is the main check: an operation that followed an empty reference
    // would bring the test down.
    for (const Operation& op : kOperations) op.call(*sounds);
    sounds->UpdateSoundValues();
    EXPECT_TRUE(haptics.Requests().empty());
    // The count records the request and not the audible result: the click was asked for once, with
    // no source to play it.
    EXPECT_EQ(sounds->PlayCount("ClickSound"), 1);
}

TEST_F(SoundsTest, TheManagerFollowsTheMainCamera) {
    // The camera appears after the manager has already started, so a search made once at start-up
    // would not find it.
    GameObject& camera = Make("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    camera.transform().SetPosition(Vector3(3, 9, -12));
    Frames(1);
    EXPECT_EQ(sounds->transform().position(), Vector3(3, 9, -12));
}

// The start-up scene's managers last; a scene that brings its own (so it also
// opens on its own) gives way to them, and a load keeps them.
TEST_F(SoundsTest, TheFirstManagersLastAndOnesALaterSceneBringsGiveWay) {
    Vibrations* vibrations = Vibrations::Instance;
    EXPECT_TRUE(sounds->gameObject().scene()->persistent);
    EXPECT_TRUE(vibrations->gameObject().scene()->persistent);
    GameObject& again = Make("SoundsAgain");
    again.AddComponent<Sounds>();
    again.AddComponent<Vibrations>();
    // A Ref turns empty when its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> later = &again;
    Frames(1);
    // The whole object goes, along with both duplicate components on it.
    EXPECT_FALSE(later);
    EXPECT_EQ(Sounds::Instance, sounds);
    EXPECT_EQ(Vibrations::Instance, vibrations);
    // A single load replaces the current scene; the managers survive because they sit in a
    // persistent one.
    world->GetSystem<SceneManager>().Open(SceneData{"Next", {}, {}}, LoadSceneMode::Single);
    Frames(1);
    EXPECT_EQ(Sounds::Instance, sounds);
    EXPECT_EQ(Vibrations::Instance, vibrations);
}

}  // namespace
}  // namespace snowroll
