#include <gtest/gtest.h>

#include <string>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The dressing demo builds its grid, paints it, scrolls its pond and slides
// its markers without a fault, on a level that keeps its sky and on one that
// takes the second.
TEST(DressingDemoSceneTest, TheGridThePaintTheWaterAndTheMarkersRunWithoutAFault) {
    for (const int level : {1, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        SimOptions options;
        options.scene = "DressingDemo";
        options.seconds = 2;
        options.sample = 1;
        options.prefInts = {"LevelNumber=" + std::to_string(level)};
        options.watches = {"Grid.LevelGenerator.playerSpawned", "Pond.WaterEffect.Tilling.x",
                           "Markers/MarkerLeft.transform.position.z"};
        const auto run = test::RunSimToTrace(options);
        ASSERT_EQ(run.exitCode, 0);
        for (const auto& line : run.OfKind("log"))
            EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");
        bool spawned = false;
        for (const auto& line : run.OfKind("sample"))
            if (line["name"] == "Grid.LevelGenerator.playerSpawned") spawned = line["value"].get<bool>();
        EXPECT_TRUE(spawned);
        const auto water = run.Samples("Pond.WaterEffect.Tilling.x");
        ASSERT_FALSE(water.empty());
        EXPECT_NEAR(water.back().second, 0.1, 0.01);
        const auto marker = run.Samples("Markers/MarkerLeft.transform.position.z");
        ASSERT_FALSE(marker.empty());
        EXPECT_GE(marker.back().second, -10);
        EXPECT_LE(marker.back().second, -7);
    }
}

}  // namespace
}  // namespace snowroll
