#include <gtest/gtest.h>

#include <set>
#include <string>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

constexpr const char* kMatch =
    "0.5 press StartButton\n"
    "1.0 down 540 600\n"
    "1.1 move 540 900\n";

// A match heard through the trace: the music starts at the start button, the
// snow rolls and the rivals step; the start button's click, the hazard tiles,
// the coins and the clashes of ball contests ask for haptics unless the player
// silenced them, while the sounds play either way.
TEST(SoundTraceTest, AMatchStartsItsMusicAndSoundsAndAsksForHapticsUnlessSilent) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "vibrating");
        SimOptions options;
        options.scene = "GamePlay";
        options.seconds = 20;
        options.sample = 5;
        options.watches = {"Sounds/GameplayTitleTrack.AudioSource.volume"};
        if (silent) options.prefStrings = {"isSilent=T", "isMuted=T"};
        const auto run = test::RunSimToTrace(options, kMatch);
        ASSERT_EQ(run.exitCode, 0);
        std::set<std::string> sources;
        double musicAt = -1;
        for (const auto& line : run.OfKind("sound")) {
            sources.insert(line.value("source", ""));
            if (line.value("source", "") == "GameplayTitleTrack" && musicAt < 0) musicAt = line["t"].get<double>();
        }
        EXPECT_NEAR(musicAt, 0.5, 0.05);
        EXPECT_TRUE(sources.count("SnowSound"));
        EXPECT_TRUE(sources.count("FootStepSound"));
        EXPECT_TRUE(sources.count("TriggerSound"));
        EXPECT_EQ(run.OfKind("haptic").empty(), silent);
        // The start button's click, then the tiles' light impacts; a contest's
        // fall asks for the failure pattern with its clash.
        std::set<double> clashes;
        for (const auto& line : run.OfKind("sound"))
            if (line.value("source", "") == "ClashSound") clashes.insert(line["t"].get<double>());
        for (const auto& line : run.OfKind("haptic")) {
            const std::string pattern = line.value("pattern", "");
            const double t = line["t"].get<double>();
            if (t < 0.55)
                EXPECT_EQ(pattern, "selection");
            else if (pattern == "failure")
                EXPECT_TRUE(clashes.count(t)) << "a failure haptic without a clash";
            else
                EXPECT_EQ(pattern, "light impact");
        }
        const auto volume = run.Samples("Sounds/GameplayTitleTrack.AudioSource.volume");
        ASSERT_FALSE(volume.empty());
        EXPECT_EQ(volume.back().second, silent ? 0.0 : 0.25) << "muted along with silent";
    }
}

}  // namespace
}  // namespace snowroll
