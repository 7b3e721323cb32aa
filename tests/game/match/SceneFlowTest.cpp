/*
 * Checks how one scene gives way to another: the loader that lasts across loads and covers a
 * switch, the timed start-up, the loading screen with its bar, the turning spinner, and the skip
 * to another level. The fixture builds loaders and covers by hand, and the tests then tick the
 * world and compare its clock with the waits the controllers declare. Captured log lines tell when
 * a switch is asked for, and SceneOpenings tells which scene opened and when. Each of these
 * recorders has to be created before the event it waits for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/MatchFixture.h"
#include "host/analytics/Analytics.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/scene/SceneManager.h"
#include "host/ui/Image.h"
#include "match/LoadController.h"
#include "match/LoadingController.h"
#include "match/LoadingVideoRotator.h"
#include "match/SceneController.h"
#include "match/SkipLevelController.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

using test::PrintTo;

// One tick, and also the usual tolerance of the time checks: an event is seen only at the end of a
// tick, so it can appear up to a frame late.
constexpr float kFrame = 1.0f / 60.0f;

// The scenes opened while it lives, with the world time of each.
class SceneOpenings {
public:
    // The name comes as a view, so it is copied to outlive the callback. The listener keeps this
    // and the world by address: the object must stay where it was built, and the world must be the
    // one that is ticked. opened is declared before id_, so it exists by the time the listener is
    // registered.
    explicit SceneOpenings(const World& world)
        : id_(SceneManager::AddLoadListener([this, &world](std::string_view name, bool) {
              opened.emplace_back(std::string(name), world.clock().time);
          })) {}
    // Listeners are registered with SceneManager itself, not with one world, so without this call
    // a later load would write into a destroyed vector.
    ~SceneOpenings() { SceneManager::RemoveLoadListener(id_); }
    std::vector<std::pair<std::string, double>> opened;

private:
    int id_;
};

class SceneFlowTest : public test::MatchFixture {
protected:
    SceneController& MakeLoader(const char* name = "SceneController") {
        return Make(name).AddComponent<SceneController>();
    }
    // A cover as the scenes lay it out: the picture shown while switching, its contents hidden under it.
    Image& MakeCover() {
        GameObject& cover = Make("LoadingScreen");
        cover.SetTag("LoadingScreen");
        Image& image = cover.AddComponent<Image>();
        // Both the picture and its items start hidden, so a test that later finds them shown knows
        // the loader did it.
        image.SetEnabled(false);
        Make("LoadingItems", &cover).SetActive(false);
        return image;
    }
    // Ticks until the log shows the line; the time it came, or -1 past the limit.
    double RunUntilLogged(const LogCapture& log, const char* line, double limit) {
        // The log is read before the first tick, so a line already there returns the present time
        // without moving the world. The limit is a world time, not a span from the call. A result
        // of -1 makes the callers' time differences negative, which fails their checks.
        while (!log.Contains(line)) {
            if (world->clock().time > limit) return -1;
            world->Tick(kFrame);
        }
        return world->clock().time;
    }
};

TEST_F(SceneFlowTest, TheFirstLoaderLastsAndStartsAnalyticsALaterOneRemovesItself) {
    LogCapture log;
    SceneController& first = MakeLoader();
    EXPECT_EQ(SceneController::Instance, &first);
    EXPECT_TRUE(Analytics::IsInitialized());
    EXPECT_TRUE(first.gameObject().scene()->persistent);
    // Held through a Ref because the object is destroyed during the next frame; the Ref then tests
    // false, where a plain reference would dangle.
    Ref<GameObject> second = &MakeLoader("Another").gameObject();
    Frames(1);
    EXPECT_FALSE(second) << "the later loader's object is gone";
    EXPECT_EQ(SceneController::Instance, &first);
    int started = 0;
    // Counted line by line, since finding the text once would not show that the later loader
    // started analytics again.
    for (const LogLine& line : log.Lines()) started += line.text == "analytics: initialised";
    EXPECT_EQ(started, 1);
}

TEST_F(SceneFlowTest, EachSceneLoadBindsItsCoverAndALoadWithoutOneKeepsTheLast) {
    SceneController& loader = MakeLoader();
    Image& cover = MakeCover();
    GameObject& bar = Make("Bar");
    bar.SetTag("LoadingBar");
    Image& barImage = bar.AddComponent<Image>();
    EXPECT_EQ(loader.LoadingScreen(), nullptr) << "bound only after a scene load";
    auto& scenes = world->GetSystem<SceneManager>();
    // The scene is empty and serves only to set off the binding. It opens additively so that the
    // cover and bar made by hand above stay alive.
    scenes.Open(SceneData{"WithCover", {}, {}}, LoadSceneMode::Additive);
    EXPECT_EQ(loader.LoadingScreen(), &cover);
    EXPECT_EQ(loader.LoadingBar(), &barImage);
    EXPECT_EQ(loader.LoadingItems(), cover.gameObject().GetChild(0));
    scenes.Open(SceneData{"Bare", {}, {}}, LoadSceneMode::Additive);
    EXPECT_EQ(loader.LoadingScreen(), &cover);
    EXPECT_EQ(loader.LoadingBar(), &barImage);
}

TEST_F(SceneFlowTest, ASwitchShowsTheCoverThenOpensTheSceneAloneAfterAThirdOfASecond) {
    SceneController& loader = MakeLoader();
    Image& cover = MakeCover();
    // Opening a scene is what binds the cover; without it LoadScene would have no picture to show
    // here.
    world->GetSystem<SceneManager>().Open(SceneData{"Menu", {}, {}}, LoadSceneMode::Additive);
    Frames(10);
    LogCapture log;
    SceneOpenings openings(*world);
    const double asked = world->clock().time;
    loader.LoadScene("Props");
    EXPECT_TRUE(cover.enabled());
    EXPECT_TRUE(loader.LoadingItems()->activeSelf());
    const double switched = RunUntilLogged(log, "Loading Scene2", 2);
    // The two checks together allow the switch to come up to a frame late but not early.
    EXPECT_NEAR(switched - asked, SceneController::kCoverSeconds, kFrame + 1e-6);
    EXPECT_GE(switched - asked, SceneController::kCoverSeconds - 1e-6);
    Frames(1);
    ASSERT_EQ(openings.opened.size(), 1u);
    EXPECT_EQ(openings.opened[0].first, "Props");
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "every other scene closed";
    EXPECT_EQ(SceneController::Instance, &loader);
}

// Frames of other lengths too: the wait is on scaled time, never on frame counts.
TEST_F(SceneFlowTest, StartUpNeverSwitchesBeforeThreeSeconds) {
    for (const float frame : {kFrame, 1.0f / 30.0f, 0.25f}) {
        SCOPED_TRACE(frame);
        // Rebuilds the fixture by hand so that each frame length starts with a fresh world and
        // clock. The first pass discards the world made by the framework, and the last one is left
        // for the framework to tear down.
        TearDown();
        SetUp();
        // Created after SetUp because it refers to the new world, and gone at the end of the pass,
        // before the next TearDown destroys that world.
        SceneOpenings openings(*world);
        Make("LoadController").AddComponent<LoadController>();
        while (openings.opened.empty() && world->clock().time < 10) world->Tick(frame);
        ASSERT_FALSE(openings.opened.empty()) << "held activation is let go once the scene is read";
        EXPECT_EQ(openings.opened[0].first, "DemoGlobalMap");
        EXPECT_GE(openings.opened[0].second, LoadController::kStartUpSeconds);
        // Three frames of room for reading the scene and letting it activate: with frames of 0.25
        // s the opening may come as late as 3.75 s.
        EXPECT_LE(openings.opened[0].second, LoadController::kStartUpSeconds + 3 * frame + 1e-6);
    }
}

struct BarRun {
    std::vector<std::pair<double, float>> jumps;  // time and the fill it jumped to
    // Stays -1 if the run hits its time cap first, which fails the checks for at least five
    // seconds.
    double done = -1;                             // "Loading Scene"
};

class LoadingBarTest : public SceneFlowTest {
protected:
    BarRun Run(bool withBar) {
        MakeLoader();
        Image* bar = withBar ? &Make("Bar").AddComponent<Image>() : nullptr;
        // Matches the starting value of shown below, so the first difference seen is the first
        // real jump.
        if (bar) bar->SetFillAmount(0);
        GameObject& screen = Make("LoadingController");
        // Inactive while the component is added and given its bar, so that it comes to life with
        // the field already set.
        screen.SetActive(false);
        screen.AddComponent<LoadingController>().LoadingBar = bar;
        screen.SetActive(true);
        LogCapture log;
        BarRun run;
        float shown = 0;
        while (!log.Contains("Loading Scene") && world->clock().time < 20) {
            world->Tick(kFrame);
            // The fill holds still between jumps, so a plain comparison finds each change. Two
            // jumps inside one tick would be recorded as one, but the shortest gap of 0.1 s spans
            // several ticks.
            if (bar && bar->FillAmount() != shown) {
                shown = bar->FillAmount();
                run.jumps.emplace_back(world->clock().time, shown);
            }
        }
        if (log.Contains("Loading Scene")) run.done = world->clock().time;
        return run;
    }
};

TEST_F(LoadingBarTest, FirstJumpJustAfterOneSecondAndTheScreenLastsAtLeastFiveSeconds) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        // Seeded after the rebuild and before the run, so each pass draws its own repeatable
        // sequence of gaps; the bounds below must hold for all twelve.
        Random::InitState(seed);
        const BarRun run = Run(true);
        ASSERT_GE(run.jumps.size(), 2u);
        EXPECT_GT(run.jumps[0].first, 1.0);
        EXPECT_LE(run.jumps[0].first, 1.0 + kFrame + 1e-4);
        EXPECT_NEAR(run.jumps[0].second, 0.2f, 0.005f);
        for (size_t i = 1; i < run.jumps.size(); ++i) {
            const double gap = run.jumps[i].first - run.jumps[i - 1].first;
            EXPECT_GE(gap, 0.1 - 1e-4);
            EXPECT_LE(gap, 3.0 + kFrame + 1e-4);
            // The fill is the elapsed time over five seconds, capped at full: a jump at 2.5 s
            // shows 0.5. One late frame shifts it by about 0.0033, inside the tolerance.
            EXPECT_NEAR(run.jumps[i].second, std::min(1.0, run.jumps[i].first / 5), 0.005);
        }
        EXPECT_EQ(run.jumps.back().second, 1.0f);
        EXPECT_GE(run.done, 5.0);
        EXPECT_NEAR(run.done, run.jumps.back().first, kFrame + 1e-6) << "asks for GamePlay once full";
    }
}

TEST_F(LoadingBarTest, WithoutItsBarTheScreenStillWaitsItsFiveSeconds) {
    // Opened before Run, because the complaint about the bar can come as soon as the screen is
    // activated, before Run starts its own capture.
    LogCapture errors;
    const BarRun run = Run(false);
    EXPECT_TRUE(errors.ContainsError("LoadingBar"));
    EXPECT_GE(run.done, 5.0);
}

TEST_F(SceneFlowTest, SpinnerTurnsClockwiseAtTwoHundredDegreesASecond) {
    GameObject& spinner = Make("Spinner");
    spinner.AddComponent<LoadingVideoRotator>();
    Frames(6);  // 0.1 s: 20 degrees
    // Turned clockwise by an angle a, the right axis becomes (cos a, -sin a, 0). Negating y
    // therefore gives a as a positive angle: 20 degrees leaves about (0.94, -0.34, 0).
    const Vector3 right = spinner.transform().rotation() * math::Right();
    EXPECT_LT(right.y, 0) << "clockwise as seen: the right side dips";
    EXPECT_NEAR(std::atan2(-right.y, right.x) * math::Rad2Deg, 20, 0.5);
    // Thirty frames make 200 * 0.5 = 100 degrees. That is past a quarter turn, where x is
    // negative, and atan2 still gives the right angle.
    Frames(24);  // 0.5 s in all
    const Vector3 later = spinner.transform().rotation() * math::Right();
    EXPECT_NEAR(std::atan2(-later.y, later.x) * math::Rad2Deg, 100, 0.5);
    EXPECT_NEAR(later.z, 0, 1e-5) << "about the screen axis only";
}

// One starting level and the range its successor must fall in; lowest and highest are equal where
// the next level is fixed.
struct SkipCase {
    const char* name;
    int level;
    int lowest, highest;  // the level stored after the skip
};

class SkipLevelTest : public SceneFlowTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipLevelTest, StoresTheNextLevelFadesOutAndReloadsGamePlay) {
    const SkipCase& c = GetParam();
    MakeMatch();  // levels 1 to 10
    MakeLoader();
    Image& cover = MakeCover();
    world->GetSystem<SceneManager>().Open(SceneData{"Bind", {}, {}}, LoadSceneMode::Additive);
    game->SetCurrentlySelectedLevel(c.level);
    GameObject& fadeObject = Make("Fade");
    Image& fade = fadeObject.AddComponent<Image>();
    fade.color.a = 0;
    SkipLevelController& skip = fadeObject.AddComponent<SkipLevelController>();
    skip.fadeImage = &fade;
    Frames(1);
    LogCapture log;
    // Repeated with eight seeds because the last level's successor is random. The level is set
    // again on each pass since the skip overwrites it.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Random::InitState(seed);
        game->SetCurrentlySelectedLevel(c.level);
        skip.OnSkipLevel();
        const int stored = game->CurrentlySelectedLevel();
        EXPECT_GE(stored, c.lowest);
        EXPECT_LE(stored, c.highest);
        // Ends what the skip started, so that only the call after the loop fades and switches in
        // the timed part.
        skip.StopAllRoutines();
    }
    skip.OnSkipLevel();
    const double asked = world->clock().time;
    RunFor(SkipLevelController::kFadeSeconds);
    EXPECT_EQ(fade.color.a, 1.0f) << "faded out in 0.3 s";
    EXPECT_TRUE(cover.enabled()) << "then the loader's cover";
    const double switched = RunUntilLogged(log, "Loading Scene2", 5);
    // The fade and the cover wait run one after the other, and each may end up to a frame late,
    // hence two frames of tolerance.
    EXPECT_NEAR(switched - asked, SkipLevelController::kFadeSeconds + SceneController::kCoverSeconds,
                2 * kFrame + 1e-6);
}

// With ten levels, 3 leads to 4 and 9 to 10, while 10 has no next level and must give one from 1
// to 9, never itself.
INSTANTIATE_TEST_SUITE_P(Levels, SkipLevelTest,
                         ::testing::Values(SkipCase{"a middle level", 3, 4, 4},
                                           SkipCase{"the one before the last", 9, 10, 10},
                                           SkipCase{"the last level goes to a random earlier one", 10, 1, 9}),
                         test::NamedCase{});

}  // namespace
}  // namespace snowroll
