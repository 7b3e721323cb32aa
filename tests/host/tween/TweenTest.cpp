/*
 * Checks the easing curves against separately written formulas, then runs tweens inside a test
 * world and checks what they report over time. Most of the world tests start a tween through
 * Watched, which logs its updates and completion into a Record, then advance the world and read
 * the log. The callbacks hold the Record by reference, so it has to outlive every frame in which
 * its tween can still run.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/tween/Tween.h"
#include "host/ui/Image.h"
#include "support/CaseName.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

using test::PrintTo;

constexpr double kPi = std::numbers::pi;

// The textbook forms of each curve, written independently of the module.
struct EaseCase {
    const char* name;
    Ease ease;
    // Works in double, so its own rounding stays far below the 1e-5 allowed in the comparison.
    std::function<double(double)> formula;
};

// With u = t - 1 this is 1 + u * u * (c3 * u + c1), which lies above 1 once u passes -c1 / c3,
// about -0.63. The curve therefore crosses its end value near t = 0.37 and comes back down to it
// at t = 1.
double OutBackFormula(double t) {
    const double c1 = 1.70158, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}
// Negative until t reaches c1 / c3, about 0.63, so the value first backs away from its goal.
double InBackFormula(double t) {
    const double c1 = 1.70158, c3 = c1 + 1;
    return c3 * t * t * t - c1 * t * t;
}

const EaseCase kEaseCases[] = {
    {"linear", Ease::Linear, [](double t) { return t; }},
    {"in quad", Ease::InQuad, [](double t) { return t * t; }},
    {"out quad", Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
    {"in out quad", Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {"in cubic", Ease::InCubic, [](double t) { return t * t * t; }},
    {"out cubic", Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
    {"in out cubic", Ease::InOutCubic,
     [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {"in sine", Ease::InSine, [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {"out sine", Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
    {"in out sine", Ease::InOutSine, [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
    {"in back", Ease::InBack, InBackFormula},
    {"out back", Ease::OutBack, OutBackFormula},
    {"in out back", Ease::InOutBack,
     [](double t) {
         // The halves join at t = 0.5: the first tends to ((c2 + 1) - c2) / 2 = 0.5 and the second
         // gives (-(c2 + 1) + c2 + 2) / 2 = 0.5.
         const double c2 = 1.70158 * 1.525;
         return t < 0.5 ? std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2) / 2
                        : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
     }},
};

class EaseCurveTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurveTest, FollowsItsFormulaAndEndsExactly) {
    const EaseCase& c = GetParam();
    // The ends, and times beyond them, are compared exactly: a curve computed in floating point
    // could miss 1 by a rounding error, and a tween must finish on its precise end value.
    EXPECT_EQ(EaseValue(c.ease, 0), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1), 1.0f);
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    // NaN fails every ordered comparison, so it can slip through a plain range check; it has to
    // count as the start.
    EXPECT_EQ(EaseValue(c.ease, NAN), 0.0f);
    for (int i = 1; i < 20; ++i) {
        const double t = i / 20.0;
        EXPECT_NEAR(EaseValue(c.ease, static_cast<float>(t)), c.formula(t), 1e-5) << "at t = " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseCurveTest, ::testing::ValuesIn(kEaseCases), test::NamedCase{});

TEST(EaseCurveTest, OutBackOvershootsByAboutATenthThenSettles) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 1000.0f));
    // The top is near t = 0.58, where u = -0.42 and the formula gives 1 + 0.176 * 0.567, about
    // 1.1.
    EXPECT_NEAR(peak, 1.1f, 0.005f);
}

// Records what a tween tells: its values by the world time they came at, and its completion.
struct Record {
    std::vector<std::pair<double, float>> updates;
    int completions = 0;
    // Stays at -1 until the tween completes.
    double completedAt = -1;
};

class TweenTest : public test::WorldFixture {
protected:
    // Returns the tween itself, so a test can still chain a delay or an ease before the world
    // moves on. The clock is read when a callback runs, not when the tween is made.
    Tween& Watched(const Object& target, float from, float to, float seconds, Record& record) {
        return Tweens::Value(target, from, to, seconds)
            .OnUpdate([this, &record](float v) { record.updates.emplace_back(world->clock().time, v); })
            .OnComplete([this, &record] {
                ++record.completions;
                record.completedAt = world->clock().time;
            });
    }
};

TEST_F(TweenTest, WaitsItsDelayThenEasesToTheEndAndCompletesOnce) {
    GameObject& target = Make("Target");
    Record record;
    // Half a second of delay and one second of easing: at 1.0 s the value is 10 + 0.5 * 10 = 15,
    // and the end comes at 1.5 s.
    Watched(target, 10, 20, 1, record).SetDelay(0.5f).SetEase(Ease::Linear);
    RunFor(0.4, 0.1f);
    EXPECT_TRUE(record.updates.empty()) << "nothing is told during the delay";
    RunFor(0.6, 0.1f);  // t = 1.0: half way
    ASSERT_FALSE(record.updates.empty());
    EXPECT_NEAR(record.updates.back().second, 15, 1e-3);
    EXPECT_EQ(record.completions, 0);
    RunFor(1, 0.1f);
    EXPECT_EQ(record.completions, 1);
    EXPECT_NEAR(record.completedAt, 1.5, 1e-3);
    EXPECT_EQ(record.updates.back().second, 20.0f) << "the last update is exactly the end value";
    EXPECT_NEAR(record.updates.back().first, 1.5, 1e-3);
    EXPECT_EQ(Tweens::RunningCount(), 0);
}

TEST_F(TweenTest, DefaultEaseShapesTheValues) {
    GameObject& target = Make("Target");
    Record record;
    Tween& tween = Watched(target, 0, 100, 1, record);
    EXPECT_EQ(tween.ease(), kDefaultEase);
    RunFor(0.25, 0.05f);
    EXPECT_NEAR(record.updates.back().second, 100 * EaseValue(kDefaultEase, 0.25f), 0.01);
}

TEST_F(TweenTest, MadeDuringAFrameItTellsItsStartValueInThatFrame) {
    GameObject& target = Make("Target");
    Frames(3);
    Record record;
    Watched(target, 7, 9, 1, record);
    EXPECT_TRUE(record.updates.empty());
    Frames(1);
    ASSERT_EQ(record.updates.size(), 1u);
    // A tween made between frames has one whole frame of 1/60 s behind it at its first update, so
    // the expected value is eased from 7 by that much.
    EXPECT_NEAR(record.updates[0].second, 7 + 2 * EaseValue(kDefaultEase, 1 / 60.0f), 1e-4);
}

TEST_F(TweenTest, RunsOnScaledTime) {
    GameObject& target = Make("Target");
    Record record;
    Watched(target, 0, 1, 1, record).SetDelay(0.2f);
    // The delay must freeze as well: 120 frames would otherwise outlast its 0.2 s many times over.
    world->SetTimeScale(0);
    Frames(120);
    EXPECT_TRUE(record.updates.empty()) << "at time scale 0 a tween stands still";
    world->SetTimeScale(0.5f);
    // 121 ticks at half speed make about 1.008 s of tween time, short of the 1.2 s needed; the 30
    // ticks that follow bring it to about 1.258 s.
    for (int i = 0; i < 60 * 2 + 1; ++i) world->Tick(1 / 60.0f);
    EXPECT_EQ(record.completions, 0) << "1.2 s of tween time takes 2.4 s at half speed";
    for (int i = 0; i < 30; ++i) world->Tick(1 / 60.0f);
    EXPECT_EQ(record.completions, 1);
}

TEST_F(TweenTest, EndsWithoutCompletingWhenItsTargetIsDestroyed) {
    struct Case {
        const char* name;
        bool componentTarget;
    };
    for (const Case c : {Case{"object", false}, Case{"component", true}}) {
        SCOPED_TRACE(c.name);
        GameObject& target = Make("Target");
        Image& image = target.AddComponent<Image>();
        Record record;
        // The cast gives both branches the common type Object, as Image and GameObject references
        // do not convert to each other. In the component case the tween is tied to the image, yet
        // destroying the object that owns it must end the tween too.
        const Object& tied = c.componentTarget ? static_cast<const Object&>(image) : target;
        Watched(tied, 0, 1, 1, record);
        RunFor(0.5);
        GameObject::Destroy(&target);
        Frames(1);  // the destroy takes effect at the end of this frame
        // Counted after the frame of the destroy, so an update told within that frame is still
        // allowed.
        const size_t told = record.updates.size();
        RunFor(1);
        EXPECT_EQ(record.updates.size(), told);
        EXPECT_EQ(record.completions, 0);
        EXPECT_EQ(Tweens::RunningCount(), 0);
    }
}

TEST_F(TweenTest, KillStopsOneTweenAndKillAllEveryTweenOfATarget) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    Record one, two, other;
    // The id is kept rather than the tween, so it can still be asked about once the tween has been
    // killed.
    const TweenId first = Watched(a, 0, 1, 1, one).id();
    Watched(a, 0, 1, 1, two);
    Watched(b, 0, 1, 1, other);
    RunFor(0.2);
    EXPECT_TRUE(Tweens::IsRunning(first));
    Tweens::Kill(first);
    EXPECT_FALSE(Tweens::IsRunning(first));
    const size_t told = one.updates.size();
    RunFor(0.2);
    EXPECT_EQ(one.updates.size(), told);
    // The first tween of A is already gone, so just one is left to count, and B's tween runs on to
    // its end.
    EXPECT_EQ(Tweens::KillAll(a), 1);
    RunFor(1);
    EXPECT_EQ(one.completions + two.completions, 0);
    EXPECT_EQ(other.completions, 1);
}

// Two overlapping tweens writing one label: the one that ends last leaves its end value.
TEST_F(TweenTest, OverlappingTweensAllRunAndTheLastToEndWins) {
    GameObject& label = Make("Label");
    float shown = 0;
    // This tween ends at 0.3 s and the next at about 0.4 s, so 25 is written after 10. Starting
    // the second on the same target does not stop the first.
    Tweens::Value(label, 0, 10, 0.3f).OnUpdate([&](float v) { shown = v; });
    RunFor(0.1);
    Tweens::Value(label, 0, 25, 0.3f).OnUpdate([&](float v) { shown = v; });
    EXPECT_EQ(Tweens::RunningCount(), 2);
    RunFor(1);
    EXPECT_EQ(shown, 25.0f);
}

TEST_F(TweenTest, ACallbackMayStartTheNextTween) {
    GameObject& target = Make("Target");
    Record second;
    // The second tween is made while the first is still reporting its completion, so tweens must
    // bear being added in the middle of a step.
    Tweens::Value(target, 0, 1, 0.2f).OnComplete([&] { Watched(target, 5, 6, 0.2f, second); });
    RunFor(0.5);
    EXPECT_EQ(second.completions, 1);
    // Made inside a step, it first reports with no time elapsed, hence exactly 5, unlike a tween
    // made between frames.
    EXPECT_EQ(second.updates.front().second, 5.0f) << "it starts in the frame it was made";
}

TEST_F(TweenTest, BadDurationsAreErrorsAndCountAsNone) {
    GameObject& target = Make("Target");
    LogCapture log;
    Record record;
    // With the duration and the delay both taken as zero, a single frame is enough to reach the
    // end value and complete.
    Watched(target, 1, 2, -1, record).SetDelay(NAN);
    EXPECT_TRUE(log.ContainsError("tween"));
    Frames(1);
    EXPECT_EQ(record.completions, 1);
    EXPECT_EQ(record.updates.back().second, 2.0f);
}

TEST_F(TweenTest, FadeCarriesTheImageAlphaToTheTarget) {
    GameObject& cover = Make("Cover");
    Image& image = cover.AddComponent<Image>();
    image.color = Color(0.2f, 0.3f, 0.4f, 0);
    Record record;
    // The recorded time is a plain 0 because only the values are read here.
    Tweens::Fade(image, 1, 0.3f).SetEase(Ease::Linear).OnUpdate([&](float v) { record.updates.emplace_back(0, v); });
    RunFor(0.15);
    // One frame moves the alpha by (1/60) / 0.3, about 0.056, so the tolerance allows for being a
    // frame off.
    EXPECT_NEAR(image.color.a, 0.5f, 0.06f);
    EXPECT_NEAR(record.updates.back().second, image.color.a, 1e-6) << "the fade's own work is not replaced";
    RunFor(0.2);
    EXPECT_EQ(image.color.a, 1.0f);
    EXPECT_EQ(image.color.r, 0.2f);
}

TEST_F(TweenTest, ScaleOvershootsWithOutBackThenSettlesOnTheTarget) {
    GameObject& cage = Make("Cage");
    cage.transform().SetLocalScale(Vector3(0, 0, 0));
    Tween& tween = Tweens::Scale(cage, Vector3(1.4f, 1.4f, 1.4f), 0.5f);
    EXPECT_EQ(tween.ease(), Ease::OutBack);
    float peak = 0;
    // 40 frames last about 0.67 s, enough for the half-second tween to settle.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        peak = std::max(peak, cage.transform().localScale().x);
    }
    // A tenth of overshoot on 1.4 peaks near 1.54.
    EXPECT_GT(peak, 1.5f);
    EXPECT_EQ(cage.transform().localScale().y, 1.4f);
    EXPECT_EQ(cage.transform().localScale().z, 1.4f);
}

}  // namespace
}  // namespace snowroll
