#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// Level2's gaps: water, stairs and the trolley lift, each from the end of a
// stage to the start of the next.
struct Gap {
    const char* kind;
    double from, to;
};
constexpr Gap kGaps[] = {{"water", 45, 59}, {"stairs", 115, 129}, {"trolley", 185, 203}};

void ExpectNoErrors(const test::SimResult& run) {
    for (const auto& line : run.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");
}

// The first sample at or after which the value passes `beyond`; -1 if none.
double FirstTimeAbove(const std::vector<std::pair<double, double>>& samples, double beyond) {
    for (const auto& [t, v] : samples)
        if (v > beyond) return t;
    return -1;
}

double ValueAt(const std::vector<std::pair<double, double>>& samples, double time) {
    for (const auto& [t, v] : samples)
        if (t >= time - 1e-6) return v;
    return samples.back().second;
}

// A finger held straight ahead walks the player over the water and the
// stairs, paying ball on each, and into the lift; the lift leaves the drag
// void, so the finger lifts and presses again to walk on over the last stage.
TEST(Level2CrossingTest, AScriptedPlayerCrossesEveryConnector) {
    constexpr const char* kZ = "Player.transform.position.z";
    constexpr const char* kX = "Player.transform.position.x";
    constexpr const char* kBall = "Player/SnowBall.transform.localScale.x";
    SimOptions options;
    options.scene = "GamePlay";
    options.prefInts = {"LevelNumber=2"};
    options.seconds = 55;
    options.sample = 0.1;
    options.watches = {kZ, kX, kBall};
    const auto run = test::RunSimToTrace(options,
                                         "0.5 press StartButton\n"
                                         "1.0 down 540 600\n"
                                         "1.1 move 540 900\n"
                                         "44 up\n"
                                         "45 down 540 600\n"
                                         "45.1 move 540 900\n");
    ASSERT_EQ(run.exitCode, 0);
    ExpectNoErrors(run);
    EXPECT_GT(run.EventTime("LevelStart_2"), 0);
    const auto z = run.Samples(kZ);
    const auto x = run.Samples(kX);
    const auto ball = run.Samples(kBall);
    ASSERT_EQ(z.size(), x.size());
    ASSERT_EQ(z.size(), ball.size());

    for (const Gap& gap : kGaps) {
        SCOPED_TRACE(gap.kind);
        const double in = FirstTimeAbove(z, gap.from + 1);
        const double out = FirstTimeAbove(z, gap.to + 1);
        ASSERT_GT(in, 0) << "never reached the connector";
        ASSERT_GT(out, in) << "never came off it";
        // On the player's own line, x = 0, all the way across.
        for (size_t i = 0; i < z.size(); ++i)
            if (z[i].second > gap.from + 1 && z[i].second < gap.to - 1) {
                EXPECT_NEAR(x[i].second, 0, 0.05) << z[i].second;
            }
        // A strip takes its toll (the ball grows again only off it); the lift
        // carries the ball overhead and leaves it be.
        double before = 0, smallest = 10;
        for (size_t i = 0; i < z.size(); ++i) {
            if (z[i].second < gap.from) before = ball[i].second;
            if (z[i].second > gap.from && z[i].second < gap.to) smallest = std::min(smallest, ball[i].second);
        }
        if (std::string(gap.kind) == "trolley")
            EXPECT_NEAR(smallest, before, 0.02);
        else
            EXPECT_LT(smallest, before - 0.3);
    }
    // Off the lift the player stands until the finger presses again, then walks
    // on into the finish at z = 228 and onto its spot.
    EXPECT_NEAR(ValueAt(z, 43), ValueAt(z, 44.5), 0.01);
    EXPECT_NEAR(ValueAt(z, 55), 231, 0.1);
}

// With the player standing at the start, every rival wanders each stage and
// crosses each connector in its own lane: water, stairs and its own lift.
TEST(Level2CrossingTest, EveryRivalCrossesEveryConnectorInItsOwnLane) {
    struct Rival {
        std::string name;
        double laneX;
    };
    const Rival rivals[] = {{"Blue", 6}, {"Green", -6}, {"Yellow", 12}};
    SimOptions options;
    options.scene = "GamePlay";
    options.prefInts = {"LevelNumber=2"};
    options.seconds = 120;
    options.sample = 0.1;
    for (const Rival& r : rivals)
        for (const char* watch : {".transform.position.x", ".transform.position.z", ".AIInputController.currentTarget"})
            options.watches.push_back(r.name + watch);
    const auto run = test::RunSimToTrace(options, "0.5 press StartButton\n");
    ASSERT_EQ(run.exitCode, 0);
    ExpectNoErrors(run);

    for (const Rival& r : rivals) {
        SCOPED_TRACE(r.name);
        const auto x = run.Samples(r.name + ".transform.position.x");
        const auto z = run.Samples(r.name + ".transform.position.z");
        ASSERT_EQ(x.size(), z.size());
        for (const Gap& gap : kGaps) {
            SCOPED_TRACE(gap.kind);
            EXPECT_GT(FirstTimeAbove(z, gap.to + 1), 0) << "did not cross";
            for (size_t i = 0; i < z.size(); ++i)
                if (z[i].second > gap.from + 0.6 && z[i].second < gap.to - 0.6) {
                    EXPECT_NEAR(x[i].second, r.laneX, 2.0) << "at z " << z[i].second;
                }
        }
        // Each crossing hands it the next stage's points.
        std::vector<bool> wandered(4, false);
        for (const auto& line : run.OfKind("sample"))
            if (line["name"] == r.name + ".AIInputController.currentTarget") {
                const std::string target = line["value"];
                for (int stage = 0; stage < 4; ++stage)
                    if (target.rfind("Stage" + std::to_string(stage) + "Point", 0) == 0) wandered[stage] = true;
            }
        for (int stage = 0; stage < 4; ++stage) EXPECT_TRUE(wandered[stage]) << "stage " << stage;
    }
}

}  // namespace
}  // namespace snowroll
