#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The match started and left alone for a minute, the player standing at the
// start: each rival wanders its first stage from point to point, grows its
// ball on the way and, when its stay time is up, walks to its own entry point.
TEST(RivalsSceneTest, EachRivalWandersGrowsItsBallAndHeadsForItsOwnEntryPoint) {
    struct Rival {
        std::string name;
        float entryX;  // Level1's entry points of the first stage stand at z = 40
    };
    const Rival rivals[] = {{"Blue", 10}, {"Green", -10}, {"Yellow", -5}};
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = 60;
    options.sample = 0.25;
    for (const Rival& r : rivals)
        for (const char* watch : {".transform.position.x", ".transform.position.z", ".AIInputController.currentTarget",
                                  "/SnowBall.transform.localScale.x", ".CharacterController.companion",
                                  ".CharacterController.companionLayers"})
            options.watches.push_back(r.name + watch);
    const auto run = test::RunSimToTrace(options, "0.5 press StartButton\n");
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& line : run.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");

    for (const Rival& r : rivals) {
        SCOPED_TRACE(r.name);
        std::vector<std::string> targets;  // each target once, in the order they were taken
        for (const auto& line : run.OfKind("sample"))
            if (line["name"] == r.name + ".AIInputController.currentTarget") {
                const std::string target = line["value"];
                if (!target.empty() && (targets.empty() || targets.back() != target)) targets.push_back(target);
            }
        ASSERT_FALSE(targets.empty());
        const std::string entry = r.name + "Entry0";
        // Several wander points first, then the entry point for good.
        std::set<std::string> points;
        for (size_t i = 0; i + 1 < targets.size(); ++i) {
            EXPECT_EQ(targets[i].rfind("Stage0Point", 0), 0u) << targets[i];
            points.insert(targets[i]);
        }
        EXPECT_GE(points.size(), 2u);
        EXPECT_EQ(targets.back(), entry);

        // Its mover keeps its own ball off the walls (layer 8), as the player's does.
        const auto companion = run.Samples(r.name + ".CharacterController.companionLayers");
        ASSERT_FALSE(companion.empty());
        EXPECT_EQ(companion.front().second, 256);
        for (const auto& line : run.OfKind("sample")) {
            if (line["name"] != r.name + ".CharacterController.companion") continue;
            EXPECT_EQ(line["value"], std::string("SnowBall"));
        }

        const auto x = run.Samples(r.name + ".transform.position.x");
        const auto z = run.Samples(r.name + ".transform.position.z");
        const auto ball = run.Samples(r.name + "/SnowBall.transform.localScale.x");
        ASSERT_FALSE(z.empty());
        EXPECT_EQ(ball.front().second, 1.0);
        EXPECT_GT(ball.back().second, 3.5);
        // It ends where its own entry point is.
        EXPECT_NEAR(x.back().second, r.entryX, 1.5);
        EXPECT_NEAR(z.back().second, 40, 1.5);
    }
}

}  // namespace
}  // namespace snowroll
