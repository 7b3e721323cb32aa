#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// From launch to the race: the start-up scene for 3 s, the loading screen for
// at least 5 s, the cover for 0.3 s, then GamePlay with its level on top.
TEST(BootFlowTest, LaunchGoesThroughTheLoadingScreenToGamePlayOnTime) {
    for (const uint32_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        SimOptions options;
        options.scene = "Boot";
        options.seconds = 16;
        options.seed = seed;
        const auto run = test::RunSimToTrace(options);
        ASSERT_EQ(run.exitCode, 0);
        std::vector<std::string> order;
        std::vector<double> at;
        for (const auto& line : run.OfKind("scene")) {
            order.push_back(line.value("name", ""));
            at.push_back(line["t"].get<double>());
        }
        ASSERT_EQ(order, (std::vector<std::string>{"Boot", "DemoGlobalMap", "GamePlay", "Level1"}));
        EXPECT_GE(at[1], 3.0);
        EXPECT_LT(at[1], 3.1);
        const double full = run.LogTime("Loading Scene");
        EXPECT_GE(full - at[1], 5.0);
        EXPECT_LT(full - at[1], 8.1);
        const double covered = run.LogTime("Loading Scene2");
        EXPECT_NEAR(covered - full, 0.3, 0.02);
        EXPECT_GT(at[2], covered);
        EXPECT_LT(at[2], covered + 0.05);
        for (const auto& line : run.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.dump();
        EXPECT_GE(run.EventTime("LevelStart_1"), at[2]);
    }
}

}  // namespace
}  // namespace snowroll
