#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The stage a target of the rival's navigation belongs to: "Stage2Point5" and
// "BlueEntry2" are both on stage 2; -1 for anything else.
int StageOf(const std::string& target, const std::string& entryPrefix) {
    const std::string point = "Stage";
    if (target.rfind(point, 0) == 0) return std::stoi(target.substr(point.size()));
    if (target.rfind(entryPrefix, 0) == 0) return std::stoi(target.substr(entryPrefix.size()));
    return -1;
}

// The match started and left alone for a minute on Level1, the player standing
// at the start: each rival wanders a stage from point to point, growing its
// ball, and when its stay time is up walks to its own entry point, into its own
// lane and over the connector to wander the next stage.
TEST(RivalsSceneTest, EachRivalWandersEachStageAndCrossesToTheNextInItsOwnLane) {
    struct Rival {
        std::string name;
        float laneX;  // its lanes across Level1's first gap, z = 40 to 54
    };
    const Rival rivals[] = {{"Blue", 6}, {"Green", -6}, {"Yellow", 12}};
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
        const std::string entry = r.name + "Entry";
        // Several wander points of the first stage come first. A rival knocked
        // over in a contest may run out of time for its first point and be
        // sent back from its entry to wander on.
        std::set<std::string> firstPoints;
        for (const std::string& t : targets) {
            if (StageOf(t, entry) != 0) break;
            if (t.rfind("Stage0Point", 0) == 0) firstPoints.insert(t);
        }
        EXPECT_GE(firstPoints.size(), 2u);
        // Only its own stage's points and its own entry points; a stage is left
        // only through that stage's entry point, for the next one.
        int stage = 0;
        bool atEntry = false;
        for (const std::string& t : targets) {
            const int of = StageOf(t, entry);
            ASSERT_GE(of, 0) << t;
            if (of != stage) {
                EXPECT_TRUE(atEntry && of == stage + 1) << "from stage " << stage << " to " << t;
                stage = of;
            }
            atEntry = t == entry + std::to_string(stage);
        }
        EXPECT_GE(stage, 1) << "crossed no connector in a minute";

        // Its mover keeps its own ball off the walls (layer 8) and every lane's
        // gates (9 to 12), as the player's does.
        const auto companion = run.Samples(r.name + ".CharacterController.companionLayers");
        ASSERT_FALSE(companion.empty());
        EXPECT_EQ(companion.front().second, 7936);
        for (const auto& line : run.OfKind("sample")) {
            if (line["name"] != r.name + ".CharacterController.companion") continue;
            EXPECT_EQ(line["value"], std::string("SnowBall"));
        }

        const auto x = run.Samples(r.name + ".transform.position.x");
        const auto z = run.Samples(r.name + ".transform.position.z");
        const auto ball = run.Samples(r.name + "/SnowBall.transform.localScale.x");
        ASSERT_EQ(x.size(), z.size());
        ASSERT_FALSE(ball.empty());
        EXPECT_EQ(ball.front().second, 1.0);
        double biggest = 0;
        for (const auto& [t, size] : ball) biggest = std::max(biggest, size);
        // Grown well past its start, though a contest may knock it over before it is full.
        EXPECT_GT(biggest, 2.5);
        // Between the first two stages it walks its own lane, 5 wide.
        int inGap = 0;
        for (size_t i = 0; i < z.size(); ++i)
            if (z[i].second > 40.6 && z[i].second < 53.4) {
                ++inGap;
                EXPECT_NEAR(x[i].second, r.laneX, 2.0) << "at z " << z[i].second;
            }
        EXPECT_GT(inGap, 0);
    }
}

}  // namespace
}  // namespace snowroll
