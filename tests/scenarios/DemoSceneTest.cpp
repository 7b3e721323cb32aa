/*
 * Runs whole simulations of the Demo scene through test::RunSimToTrace and checks what each leaves
 * behind: exit code, logged times, sampled values, stderr text and stored preferences. A test
 * fills a SimOptions, adds a finger script where it needs one, and reads the results once the run
 * is over. Two runs of one setup are compared line by line. The last two tests are a pair:
 * arguments that must be refused, and arguments just inside the bounds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "host/prefs/PlayerPrefs.h"

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The sandbox scene shows each kind of wait, a delayed call and a template.
TEST(DemoSceneTest, TraceShowsEachWaitAtItsTime) {
    SimOptions options;
    options.scene = "Demo";
    // Long enough for the last spawn at about 2.55 s (1.05 + 3 x 0.5) and for Flake0, there from
    // about 1.55 s, to be sampled twice.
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
    // The time logged is the frame's and not the step's: 1/60 + 1 + 2/60 = 1.05 s, though a step
    // lasts 0.02 s.
    EXPECT_NEAR(run.LogTime("Demo: after a physics step"), start + 1 + 2 * frame, 1e-6);
    // Delayed calls every 0.5 s spawn three copies of the template.
    const double first = run.LogTime("spawned Flake0");
    EXPECT_NEAR(first, run.LogTime("Demo: after a physics step") + 0.5, frame);
    EXPECT_NEAR(run.LogTime("spawned Flake2") - first, 1.0, frame);
    EXPECT_GT(run.LogTime("3 flakes spawned"), 0);
    // The template's override reached the copies; a copy counts its own steps (50 a second).
    const auto steps = run.Samples("Flake0.DemoFlake.steps");
    // The next line indexes size() - 2, which would wrap round on fewer than two samples.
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

// Each bad argument stops the run before it starts, with a message naming it.
TEST(DemoSceneTest, BadArgumentsExitWithTwo) {
    // A directory is given where --input and --prefs expect a file: the path exists but cannot be
    // used as one.
    const std::string directory = test::ScratchFile("a-directory").string();
    std::filesystem::create_directories(directory);
    struct Case {
        const char* named;  // what the message must contain
        std::function<void(SimOptions&)> set;
        const char* script = "";
    };
    // The numbers fail for different reasons: 2147483648 is one above INT_MAX, 1e39 is past the
    // largest float (about 3.4e38), 5abc has text after the number and "a= 2" a space before it.
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for too small or too large lets it by.
    const Case cases[] = {
        {"--scene", [](SimOptions& o) { o.scene = "NoSuchScene"; }},
        {"line 2: time goes back", [](SimOptions&) {}, "1 up\n0.5 up\n"},
        {"line 1: no button at \"Nowhere\"", [](SimOptions&) {}, "0.1 press Nowhere\n"},
        {"--input", [&](SimOptions& o) { o.inputFile = directory; }},
        {"--watch Demo.NoSuchType.x", [](SimOptions& o) { o.watches = {"Demo.NoSuchType.x"}; }},
        {"--watch Demo.DemoSequence.noSuchField", [](SimOptions& o) { o.watches = {"Demo.DemoSequence.noSuchField"}; }},
        {"--watch Flake0.DemoFlake.steps.x", [](SimOptions& o) { o.watches = {"Flake0.DemoFlake.steps.x"}; }},
        {"--sample", [](SimOptions& o) { o.sample = 1e-16; }},
        {"--sample", [](SimOptions& o) { o.sample = 0; }},
        {"--sample", [](SimOptions& o) { o.sample = std::numeric_limits<double>::infinity(); }},
        {"--seconds", [](SimOptions& o) { o.seconds = 1e300; }},
        {"--seconds", [](SimOptions& o) { o.seconds = -1; }},
        {"--seconds", [](SimOptions& o) { o.seconds = std::nan(""); }},
        {"--fps", [](SimOptions& o) { o.fps = 1e300; }},
        {"--fps", [](SimOptions& o) { o.fps = 0; }},
        {"--fps", [](SimOptions& o) { o.fps = 0.5; }},
        {"--pref-int a=5abc", [](SimOptions& o) { o.prefInts = {"a=5abc"}; }},
        {"--pref-int a=2147483648", [](SimOptions& o) { o.prefInts = {"a=2147483648"}; }},
        {"--pref-int a=", [](SimOptions& o) { o.prefInts = {"a="}; }},
        {"--pref-int", [](SimOptions& o) { o.prefInts = {"LevelNumber"}; }},
        {"--pref-float a=1.5xyz", [](SimOptions& o) { o.prefFloats = {"a=1.5xyz"}; }},
        {"--pref-float a=nan", [](SimOptions& o) { o.prefFloats = {"a=nan"}; }},
        {"--pref-float a=1e39", [](SimOptions& o) { o.prefFloats = {"a=1e39"}; }},
        {"--pref-float a= 2", [](SimOptions& o) { o.prefFloats = {"a= 2"}; }},
        {"--pref-string", [](SimOptions& o) { o.prefStrings = {"=text"}; }},
        {"--prefs", [&](SimOptions& o) { o.prefs = directory; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        SimOptions options;
        // A valid run to begin with, so what c.set or the script changes is the only reason to
        // refuse it.
        options.scene = "Demo";
        options.seconds = 0.5;
        c.set(options);
        ::testing::internal::CaptureStderr();
        const int exitCode = test::RunSimToTrace(options, c.script).exitCode;
        // Ends the capture before the next pass starts another; gtest allows only one at a time.
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(exitCode, 2);
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
}

// Values at the edges of what is accepted run, and the keys hold exactly what was asked.
TEST(DemoSceneTest, ArgumentsAtTheirBoundsRun) {
    const auto file = test::ScratchFile("bounds.sqlite3");
    // Keys left by an earlier run could let the checks below pass without this run storing
    // anything.
    std::filesystem::remove(file);
    SimOptions options;
    options.scene = "Demo";
    // 1000 frames a second for 0.01 s make 10 frames, and a sample every 0.001 s takes one on
    // each, hence the 10 samples below.
    options.fps = 1000;
    options.seconds = 0.01;
    options.sample = 0.001;
    options.watches = {"Demo.transform.position.x"};
    options.prefs = file.string();
    options.prefInts = {"Low=-2147483648", "High=2147483647"};
    options.prefFloats = {"Small=-1.5e-3", "Whole=7"};
    // Only the first = parts key from value, so Name holds "a=b". An empty string is a value here,
    // while an empty int is refused in the test above.
    options.prefStrings = {"Name=a=b", "Empty="};
    const auto run = test::RunSimToTrace(options);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.Samples("Demo.transform.position.x").size(), 10u);
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("Low"), INT_MIN);
    EXPECT_EQ(store.GetInt("High"), INT_MAX);
    EXPECT_EQ(store.GetFloat("Small"), -1.5e-3f);
    EXPECT_EQ(store.GetFloat("Whole"), 7.0f);
    EXPECT_EQ(store.GetString("Name"), "a=b");
    EXPECT_TRUE(store.HasKey("Empty"));
}

}  // namespace
}  // namespace snowroll
