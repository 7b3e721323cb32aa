#include <gtest/gtest.h>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The sandbox scene shows each kind of wait, a delayed call and a template.
TEST(DemoSceneTest, TraceShowsEachWaitAtItsTime) {
    SimOptions options;
    options.scene = "Demo";
    options.seconds = 3.5;
    options.watches = {"Flake0.DemoFlake.steps", "FlakeTemplate.DemoFlake.fallSpeed"};
    const auto run = test::RunSimToTrace(options);
    ASSERT_EQ(run.exitCode, 0);
    const double frame = 1.0 / 60;
    const double start = run.LogTime("Demo: start");
    EXPECT_NEAR(start, frame, 1e-6);
    // Seconds(1) from the first frame, then one frame, the same frame's end, one step.
    EXPECT_NEAR(run.LogTime("Demo: waited 1 s"), start + 1, 1e-6);
    EXPECT_NEAR(run.LogTime("Demo: next frame"), start + 1 + frame, 1e-6);
    EXPECT_NEAR(run.LogTime("Demo: end of frame"), start + 1 + frame, 1e-6);
    EXPECT_NEAR(run.LogTime("Demo: after a physics step"), start + 1 + 2 * frame, 1e-6);
    // Delayed calls every 0.5 s spawn three copies of the template.
    const double first = run.LogTime("spawned Flake0");
    EXPECT_NEAR(first, run.LogTime("Demo: after a physics step") + 0.5, frame);
    EXPECT_NEAR(run.LogTime("spawned Flake2") - first, 1.0, frame);
    EXPECT_GT(run.LogTime("3 flakes spawned"), 0);
    // The template's override reached the copies; a copy counts its own steps (50 a second).
    const auto steps = run.Samples("Flake0.DemoFlake.steps");
    ASSERT_GE(steps.size(), 2u);
    EXPECT_NEAR(steps.back().second - steps[steps.size() - 2].second, 50, 1);
    EXPECT_EQ(run.Samples("FlakeTemplate.DemoFlake.fallSpeed").front().second, 1.0);
}

TEST(DemoSceneTest, TheSameSeedAndScriptGiveTheSameTrace) {
    SimOptions options;
    options.scene = "Demo";
    options.seconds = 3;
    options.sample = 0.25;
    options.watches = {"Flake1.transform.position.y"};
    const auto a = test::RunSimToTrace(options, "0.5 down 100 100\n1 up\n");
    const auto b = test::RunSimToTrace(options, "0.5 down 100 100\n1 up\n");
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t i = 0; i < a.lines.size(); ++i) EXPECT_EQ(a.lines[i], b.lines[i]);
}

TEST(DemoSceneTest, BadArgumentsExitWithTwo) {
    struct Case {
        const char* scene;
        const char* script;
        const char* watch;
    };
    for (const Case c :
         {Case{"NoSuchScene", "", ""}, Case{"Demo", "1 up\n0.5 up\n", ""}, Case{"Demo", "0.1 press Nowhere\n", ""},
          Case{"Demo", "", "Demo.NoSuchType.x"}, Case{"Demo", "", "Demo.DemoSequence.noSuchField"}}) {
        SCOPED_TRACE(c.scene + std::string(" ") + c.script + c.watch);
        SimOptions options;
        options.scene = c.scene;
        options.seconds = 0.5;
        if (*c.watch) options.watches = {c.watch};
        EXPECT_EQ(test::RunSimToTrace(options, c.script).exitCode, 2);
    }
}

}  // namespace
}  // namespace snowroll
