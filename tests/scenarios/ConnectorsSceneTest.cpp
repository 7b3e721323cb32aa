#include <gtest/gtest.h>

#include <string>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The hazard sandbox: the player holds a forward drag from the start and
// crosses the water, lava and stair strips of its lane; blue wanders each stage
// and crosses its own copies in the next lane. Every strip crossed is closed
// behind its racer.
TEST(ConnectorsSceneTest, ThePlayerAndBlueCrossEveryStripOfTheirOwnLanes) {
    SimOptions options;
    options.scene = "Connectors";
    options.seconds = 60;
    options.sample = 0.5;
    const char* strips[] = {"WaterStrip",        "LavaStrip",        "StairStrip",
                            "AI_WaterStripBlue", "AI_LavaStripBlue", "AI_StairStripBlue"};
    for (const char* strip : strips)
        options.watches.push_back(std::string(strip) + "/FirstPatch.BoxCollider.isTrigger");
    options.watches.push_back("Player.transform.position.z");
    options.watches.push_back("Blue.transform.position.z");
    const auto run = test::RunSimToTrace(options, "0.5 down 540 600\n0.6 move 540 900\n");
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& line : run.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");

    for (const char* strip : strips) {
        const std::string watch = std::string(strip) + "/FirstPatch.BoxCollider.isTrigger";
        bool first = true, last = false;
        bool seen = false;
        for (const auto& line : run.OfKind("sample")) {
            if (line["name"] != watch) continue;
            if (!seen) first = line["value"].get<bool>();
            last = line["value"].get<bool>();
            seen = true;
        }
        ASSERT_TRUE(seen) << strip;
        EXPECT_TRUE(first) << strip;
        EXPECT_FALSE(last) << strip;
    }
    // Both end on the last stage, beyond the stairs (z 90 to 100).
    EXPECT_GT(run.Samples("Player.transform.position.z").back().second, 100);
    EXPECT_GT(run.Samples("Blue.transform.position.z").back().second, 100);
}

}  // namespace
}  // namespace snowroll
