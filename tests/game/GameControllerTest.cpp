/*
 * Drives the match controller through level choice, winning, failing, naming the player and
 * setting up the rivals. The tests build a small scene with MakeMatch, advance it by frames or
 * seconds, then read the labels, panels, saved values and captured events. Anything the controller
 * reads as it starts has to be stored before that scene is built or before its first frame.
 * RivalSetupTest adds three rivals and the level's tuning on top of the same scene.
 */
#include <set>
#include <string>
#include <vector>

#include "game/MatchFixture.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/scene/SceneManager.h"
#include "match/SavedKeys.h"
#include "rivals/AIController.h"
#include "rivals/AIEnvironmentData.h"
#include "rivals/AIInputController.h"
#include "services/AdsManager.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

using test::MatchFixture;
using test::PrintTo;

class GameControllerTest : public MatchFixture {};

TEST_F(GameControllerTest, LevelPastTheLastWrapsToARandomEarlierOneNeverTheLast) {
    GameController& match = MakeMatch(5);  // levels 1 to 4
    // The fixed seed makes the draws repeatable, so the test cannot pass on one run and fail on
    // the next.
    Random::InitState(7);
    std::set<int> stored;
    // Two hundred draws from three levels leave practically no chance of missing one, so comparing
    // the whole set proves both that 1, 2 and 3 can come up and that 4 cannot.
    for (int i = 0; i < 200; ++i) {
        match.SetCurrentlySelectedLevel(5);
        stored.insert(saved::LevelNumber.Get());
    }
    EXPECT_EQ(stored, (std::set<int>{1, 2, 3}));

    // The last level is left out of the random wrap alone; asking for it directly still selects
    // it.
    match.SetCurrentlySelectedLevel(4);
    EXPECT_EQ(match.CurrentlySelectedLevel(), 4);
}

TEST_F(GameControllerTest, LevelBelowOneIsRefusedWithAnError) {
    GameController& match = MakeMatch(5);
    // Starting from 3 shows that the refused 0 moves the selection to 1 rather than leaving the
    // old level in place.
    match.SetCurrentlySelectedLevel(3);
    LogCapture log;
    match.SetCurrentlySelectedLevel(0);
    EXPECT_EQ(match.CurrentlySelectedLevel(), 1);
    EXPECT_TRUE(log.ContainsError("level 0 does not exist"));
}

TEST_F(GameControllerTest, SetLevelRefreshesTheLevelLabel) {
    GameController& match = MakeMatch();
    // The label is written during the first frame, from the default level of the empty store;
    // SetLevel below needs no further frame.
    Frames(1);
    EXPECT_EQ(levelLabel->text, "LEVEL 1");
    match.SetLevel(7);
    EXPECT_EQ(levelLabel->text, "LEVEL 7");
}

TEST_F(GameControllerTest, FreshStoreReadsOfTheControllersProperties) {
    GameController& match = MakeMatch();
    // The defaults do not share a base: levels count from 1, players from 0, and the big enemy
    // index reads -1.
    EXPECT_EQ(match.CurrentlySelectedLevel(), 1);
    EXPECT_EQ(match.CurrentlySelectedPlayer(), 0);
    EXPECT_EQ(match.OppoFillAmount(), 0.0f);
    EXPECT_EQ(match.CurrentBigEnemyIndex(), -1);
}

TEST_F(GameControllerTest, OppoFillAmountIsClampedStoredAndShown) {
    GameController& match = MakeMatch();
    Image& filler = Make("OppoFiller").AddComponent<Image>();
    ui->OppoFiller = &filler;
    struct Case {
        float assigned, expected;
    };
    // 1.4 is cut to 1, -0.2 is raised to 0 and 0.35 passes unchanged. The comparison is exact, so
    // neither the store nor the image may round the value.
    for (const Case& c : {Case{1.4f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.35f, 0.35f}}) {
        match.SetOppoFillAmount(c.assigned);
        EXPECT_EQ(saved::OppoFillAmount.Get(), c.expected) << c.assigned;
        EXPECT_EQ(filler.FillAmount(), c.expected) << c.assigned;
    }
}

TEST_F(GameControllerTest, CompletionRewardsTheLevelTimesTheMultiplier) {
    struct Case {
        int level;
        int patches;  // each numbered patch the thrown ball rolls over adds 0.1
        float multiplier;
        int reward;
    };
    // Thirteen entries give levels 1 to 12, so the highest case below is a real level and does not
    // wrap.
    GameController& match = MakeMatch(13);
    // The reward is level x 100 x (1 + multiplier): 7 x 100 x 1.3 = 910, and 12 x 100 x 1.3 =
    // 1560. The last case reaches its 0.3 by adding 0.1 three times, so float rounding in that sum
    // must not cost a coin.
    for (const Case& c : {Case{7, 0, 0.3f, 910}, Case{1, 0, 0.0f, 100}, Case{12, 3, 0.0f, 1560}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        match.SetCurrentlySelectedLevel(c.level);
        match.IncentiveMultiplier = c.multiplier;
        for (int i = 0; i < c.patches; ++i) match.IncentiveMultiplier += 0.1f;
        // The previous win left the mode at Pause. Without this reset the Pause check below would
        // hold from the second case on even if GameCompleted had stopped setting it.
        match.GameMode = Mode::Play;
        match.GameCompleted();
        EXPECT_EQ(match.AwardedCash, c.reward);
        EXPECT_EQ(ui->earnedCash, c.reward);
        EXPECT_EQ(match.GameMode, Mode::Pause);
        EXPECT_TRUE(events.Contains("LevelComplete_" + std::to_string(c.level)));
    }
    // The completion screen opens two seconds after the win.
    RunFor(2.1);
    EXPECT_TRUE(completionPanel->activeSelf());
    // The next level is the completion screen's to choose.
    EXPECT_EQ(match.CurrentlySelectedLevel(), 12);
}

// The parameter is the wait in seconds handed to GameFailed.
class FailureWaitTest : public GameControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(FailureWaitTest, FailureShowsItsPanelOneSecondAfterTheWait) {
    const int wait = GetParam();
    GameController& match = MakeMatch();
    Frames(1);
    match.GameMode = Mode::Play;
    match.StartRoutine(match.GameFailed(wait));
    // Frames of 1/60 s: hidden a frame before wait + 1 s, shown a frame after.
    const int frames = 60 * (wait + 1);
    // For a wait of 4 the panel is due at frame 300: it is checked hidden at 299 and shown at 301.
    // Leaving out frame 300 itself gives room for rounding in the summed frame times.
    Frames(frames - 1);
    EXPECT_FALSE(failurePanel->activeSelf());
    // The mode changes together with the panel, so the match still counts as being played
    // throughout the wait.
    EXPECT_EQ(match.GameMode, Mode::Play);
    Frames(2);
    EXPECT_TRUE(failurePanel->activeSelf());
    EXPECT_EQ(match.GameMode, Mode::Pause);
}

INSTANTIATE_TEST_SUITE_P(Waits, FailureWaitTest, ::testing::Values(0, 4),
                         [](const auto& testCase) { return "Wait" + std::to_string(testCase.param); });

// When a rival wins, the finish starts the failure on the match controller,
// with a dance of its own that ends when the finish goes.
class RivalWinsFinish : public Behaviour {
    SNOWROLL_BEHAVIOUR(RivalWinsFinish)
public:
    bool danced = false;
    void RivalWon() {
        // This routine belongs to the finish and ends with it, in contrast to the one started
        // next.
        StartRoutine(Dance());
        // Started on the controller, the failure lives as long as the controller does. Started on
        // this component, it would end with the finish and the panel would never open.
        GameController::Instance->StartRoutine(GameController::Instance->GameFailed(1));
    }

private:
    Routine Dance() {
        co_await wait::Seconds(0.5);
        danced = true;
    }
};
SNOWROLL_REGISTER(RivalWinsFinish, {}, {})

TEST_F(GameControllerTest, FailureRoutineOutlivesTheObjectThatAskedForIt) {
    MakeMatch();
    Frames(1);
    auto& finish = Make("Finish").AddComponent<RivalWinsFinish>();
    finish.RivalWon();
    // One routine is the dance on the finish, the other the failure on the controller. The exact
    // counts here and below rely on nothing else in this scene running a routine.
    EXPECT_EQ(world->RunningRoutineCount(), 2u);
    GameObject::Destroy(&finish.gameObject());
    Frames(1);
    EXPECT_EQ(world->RunningRoutineCount(), 1u);
    // GameFailed(1) opens the panel after 1 + 1 seconds, so 2.1 is just past it.
    RunFor(2.1);
    EXPECT_TRUE(failurePanel->activeSelf());
}

TEST_F(GameControllerTest, StartingAddsTheLevelSceneOnTopAndSendsItsEvent) {
    std::vector<std::pair<std::string, bool>> opened;
    // The listener goes in before the match is built so that no opening is missed. It writes to a
    // local vector by reference, so it is removed again before the test ends.
    const int listener = SceneManager::AddLoadListener(
        [&](std::string_view name, bool additive) { opened.emplace_back(name, additive); });
    MakeMatch();
    Frames(3);
    SceneManager::RemoveLoadListener(listener);
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, bool>>{{"Level1", true}}));
    // The level was opened additively, so the scene holding the controller is still there.
    EXPECT_NE(world->FindScene("Test"), nullptr);
    EXPECT_EQ(events.Events(), std::vector<std::string>{"LevelStart_1"});
}

TEST_F(GameControllerTest, WithAnAdsManagerTheMatchShowsTheBannerAsItIsCreated) {
    Make("AdsManager").AddComponent<AdsManager>();
    // Capturing starts after the ads manager exists, so its own creation cannot supply the line.
    // No frame is run either: the banner has to be asked for while MakeMatch is still working.
    LogCapture log;
    MakeMatch();
    EXPECT_TRUE(log.Contains("AdsLogs_ShowingBanner"));
}

TEST_F(GameControllerTest, LevelEventsAreSentWithoutAnAdsManager) {
    // Stops the test at once if a manager is present, since the events below would then prove
    // nothing about running without one.
    ASSERT_EQ(AdsManager::Instance, nullptr);
    GameController& match = MakeMatch();
    match.SetCurrentlySelectedLevel(3);
    // The level's start event goes out in this frame, so it has to pass before the win for the
    // expected order to hold.
    Frames(1);
    match.GameCompleted();
    match.StartRoutine(match.GameFailed(0));
    RunFor(1.1);
    EXPECT_EQ(events.Events(), (std::vector<std::string>{"LevelStart_3", "LevelComplete_3", "LevelFailed_3"}));
}

TEST_F(GameControllerTest, WithAnAdsManagerTheFailureAlsoSendsItsInterstitialEvent) {
    Make("AdsManager").AddComponent<AdsManager>();
    GameController& match = MakeMatch();
    Frames(1);
    // Drops the start event, leaving the failure's events alone to be compared. Their order
    // counts: the interstitial's comes before the level's.
    events.Clear();
    match.StartRoutine(match.GameFailed(0));
    RunFor(1.1);
    EXPECT_EQ(events.Events(), (std::vector<std::string>{"INT_GameFail", "LevelFailed_1"}));
}

struct SavedNameCase {
    const char* name;
    std::string saved, shown;
};

class SavedNameTest : public GameControllerTest, public ::testing::WithParamInterface<SavedNameCase> {};

TEST_P(SavedNameTest, PlayerIsNamedFromTheSavedNameOrPlayer) {
    const SavedNameCase& c = GetParam();
    // Saved before the match is built, because the controller takes the name over as it starts.
    saved::PlayerName.Set(c.saved);
    GameController& match = MakeMatch();
    Frames(1);
    EXPECT_EQ(playerName->text, c.shown);
    EXPECT_EQ(match.playerDefaultName, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Names, SavedNameTest,
                         ::testing::Values(SavedNameCase{"none saved", "", "Player"},
                                           SavedNameCase{"saved", "ZOE", "ZOE"}),
                         test::NamedCase());

struct NameEntryCase {
    const char* name;
    std::string saved, typed, shown;
};

class NameEntryTest : public GameControllerTest, public ::testing::WithParamInterface<NameEntryCase> {};

TEST_P(NameEntryTest, NameEntryIsUpperCasedAndAnEmptyEntryPutsTheDefaultBack) {
    const NameEntryCase& c = GetParam();
    saved::PlayerName.Set(c.saved);
    GameController& match = MakeMatch();
    Frames(1);
    // The typed text is both in the field and in the argument, so the test holds whichever of the
    // two the controller reads.
    field->SetText(c.typed);
    match.OnEnterNewName(c.typed);
    EXPECT_EQ(playerName->text, c.shown);
    // The shown name is also what gets stored, even after an empty entry: with nothing saved
    // before, the store ends up holding "Player".
    EXPECT_EQ(saved::PlayerName.Get(), c.shown);
}

// The cases beyond plain English letters require upper-casing by Unicode character, not by byte,
// with accents kept. "Ben 2" shows that a space and a digit pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Entries, NameEntryTest,
    ::testing::Values(NameEntryCase{"lower case", "", "ada", "ADA"},
                      NameEntryCase{"empty, none saved", "", "", "Player"},
                      NameEntryCase{"empty, one saved", "ZOE", "", "ZOE"},
                      NameEntryCase{"over a saved one, with a space and digit", "ZOE", "Ben 2", "BEN 2"},
                      NameEntryCase{"latin with diaeresis", "", "zoë", "ZOË"},
                      NameEntryCase{"polish", "", "łódź", "ŁÓDŹ"}, NameEntryCase{"greek", "", "σοφία", "ΣΟΦΊΑ"},
                      NameEntryCase{"cyrillic", "", "ирина", "ИРИНА"}),
    test::NamedCase());

TEST_F(GameControllerTest, NameFieldEndOfEditReachesTheController) {
    GameController& match = MakeMatch();
    // The handler is registered by method name, so the test also covers finding and calling
    // OnEnterNewName through that name.
    field->onEndEdit.push_back({&match.gameObject(), "", "OnEnterNewName", ""});
    Frames(1);
    field->BeginEdit();
    field->SetText("kai");
    // Ending the edit is what delivers the text; the test makes no direct call to the controller.
    field->EndEdit();
    EXPECT_EQ(playerName->text, "KAI");
    EXPECT_EQ(saved::PlayerName.Get(), "KAI");
}

class NameSetTest : public GameControllerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NameSetTest, SavedNameSetHidesTheNameField) {
    const char* stored = GetParam();
    // Written as raw text because the typed key could not store "T". That is the set value of
    // other flags, and for NameSet it does not count, so the field stays visible.
    PlayerPrefs::SetString("NameSet", stored);
    MakeMatch();
    Frames(1);
    EXPECT_EQ(field->gameObject().activeSelf(), std::string(stored) != "true");
}

INSTANTIATE_TEST_SUITE_P(Stored, NameSetTest, ::testing::Values("true", "T"),
                         [](const auto& testCase) { return std::string(testCase.param); });

TEST_F(GameControllerTest, HiddenSkinIndexIsTheFirstHiddenSkinOrTheThumbnailCount) {
    GameController& match = MakeMatch();
    ui->OppoThumbnails.assign(11, "skin");
    // The search starts at skin 1. Skin 0 has no stored key either and would count as hidden, yet
    // it is not the answer.
    EXPECT_EQ(match.CurrentHiddenSkinIndex(), 1);  // an absent key counts as hidden
    for (int skin = 1; skin <= 3; ++skin) saved::PlayerSkinIsHidden(skin).Set(false);
    EXPECT_EQ(match.CurrentHiddenSkinIndex(), 4);
    for (int skin = 1; skin <= 10; ++skin) saved::PlayerSkinIsHidden(skin).Set(false);
    // Eleven thumbnails cover skins 0 to 10. With 1 to 10 all revealed there is nothing left to
    // find, and the result is one past the last valid index.
    EXPECT_EQ(match.CurrentHiddenSkinIndex(), 11);
}

// Three rivals with their labels, trails and navigation, and the level's tuning.
class RivalSetupTest : public MatchFixture {
protected:
    AIController& MakeRival(const char* name, float x) {
        GameObject& root = Make(name);
        root.transform().SetPosition({x, 1.5f, -4});
        AIController& rival = root.AddComponent<AIController>();
        rival.Name = &Make("Name", &root).AddComponent<TextMesh>();
        rival.trailRenderer = &Make("Trail", &root).AddComponent<TrailRenderer>();
        rival.inputController = &root.AddComponent<AIInputController>();
        return rival;
    }

    // All three rivals are built whatever the argument says; it only sets the enemy count in the
    // tuning, and the match itself has to remove the surplus one.
    void MakeRace(int rivals) {
        GameController& match = MakeMatch();
        blue = &MakeRival("BlueAI", 3);
        green = &MakeRival("GreenAI", 5);
        yellow = &MakeRival("YellowAI", 7);
        match.blueAI = blue;
        match.greenAI = green;
        match.YellowAI = yellow;
        match.playerController->transform().SetPosition({-2, 0.5f, -6});
        AIEnvironmentData& tuning = Make("AIEnvironmentData").AddComponent<AIEnvironmentData>();
        tuning.EnemySpeed = 7;
        tuning.FillSpeed = 9;
        tuning.TotalNumberOfEnemies = rivals;
        // The match hands the tuning to the rivals during this frame, so the fields above must be
        // set before it.
        Frames(1);
    }

    AIController* blue = nullptr;
    AIController* green = nullptr;
    AIController* yellow = nullptr;
};

TEST_F(RivalSetupTest, EveryRivalTakesTheLevelsSpeedAndFillTime) {
    MakeRace(3);
    for (AIController* rival : {blue, green, yellow}) {
        SCOPED_TRACE(rival->gameObject().name());
        EXPECT_EQ(rival->Speed, 7);
        EXPECT_EQ(rival->TotalFillTime, 9);
        // The rival started before the level did, and still walks at the level's speed.
        EXPECT_EQ(rival->currentMoveSpeed(), 7);
    }
    EXPECT_EQ(game->YellowAI.Get(), yellow);
    // With all three rivals present nobody is lined up again: blue keeps the x it was built with.
    EXPECT_EQ(blue->transform().position().x, 3);
}

TEST_F(RivalSetupTest, TwoRivalsRemoveYellowAndLineTheRacersUp) {
    MakeRace(2);
    EXPECT_FALSE(yellow->gameObject().activeSelf());
    // The reference is cleared as well as the object switched off, so code that tests YellowAI
    // sees that it has left.
    EXPECT_FALSE(game->YellowAI);
    EXPECT_EQ(yellow->Speed, 7);  // tuned before it left
    struct Case {
        Transform* racer;
        Vector3 expected;
        TrailRenderer* trail;
    };
    // Only x changes: blue goes from 3 to 10, the player from -2 to 0 and green from 5 to -10.
    // Heights and depths differ between player and rivals, so overwriting them would show.
    for (const Case& c : {Case{&blue->transform(), {10, 1.5f, -4}, blue->trailRenderer.Get()},
                          Case{&game->playerController->transform(), {0, 0.5f, -6}, playerTrail},
                          Case{&green->transform(), {-10, 1.5f, -4}, green->trailRenderer.Get()}}) {
        EXPECT_EQ(c.racer->position(), c.expected) << c.racer->gameObject().name();
        // A trail would draw a streak across the jump unless it is cleared after the move.
        EXPECT_EQ(c.trail->clearCount(), 1) << c.racer->gameObject().name();
    }
}

TEST_F(RivalSetupTest, TheNewestLevelTuningWins) {
    MakeRace(3);
    // Kept for comparing addresses only; its object is gone after the next frame, so it must not
    // be dereferenced.
    AIEnvironmentData* first = AIEnvironmentData::Instance;
    AIEnvironmentData& second = Make("NextLevelData").AddComponent<AIEnvironmentData>();
    second.EnemySpeed = 3;
    second.FillSpeed = 4;
    Frames(1);
    EXPECT_EQ(AIEnvironmentData::Instance, &second);
    EXPECT_EQ(GameObject::Find("AIEnvironmentData"), nullptr);
    EXPECT_NE(first, &second);
    // Rivals already tuned to 7 and 9 are tuned again when newer data arrives.
    EXPECT_EQ(blue->Speed, 3);
    EXPECT_EQ(blue->TotalFillTime, 4);
}

TEST_F(RivalSetupTest, RivalsAreNamedFromTheListAndTheMatchStarts) {
    MakeRace(2);
    const std::set<std::string> pool(game->names.begin(), game->names.end());
    // Yellow's label is left out because a race of two removes that rival.
    EXPECT_TRUE(pool.count(blue->Name->text));
    EXPECT_TRUE(pool.count(green->Name->text));
    game->OnGameStart();
    EXPECT_EQ(game->GameMode, Mode::Play);
}

// Each rival draws from the whole list, the last name as well as the first.
TEST_F(RivalSetupTest, EveryNameOfTheListCanBeDrawn) {
    // Seeded once, outside the loop: seeding in each race would repeat the same three draws twelve
    // times.
    Random::InitState(3);
    std::set<std::string> drawn;
    for (int race = 0; race < 12; ++race) {
        // The old world is destroyed before the new one is built. Assigning the new one directly
        // would construct it while the old was still alive, with both sharing the static
        // instances.
        world.reset();
        world = std::make_unique<World>();
        // The fixture's scene pointer still refers to the destroyed world and has to be replaced
        // before anything is made in it.
        scene = &world->CreateScene("Test");
        MakeRace(3);
        for (AIController* rival : {blue, green, yellow}) drawn.insert(rival->Name->text);
    }
    // Twelve races of three rivals give 36 draws, ample for three names, so a missing one points
    // to a range that stops short.
    EXPECT_EQ(drawn, (std::set<std::string>{"Ice", "Frost", "Flake"}));
}

}  // namespace
}  // namespace snowroll
