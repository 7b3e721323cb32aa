#include <gtest/gtest.h>

#include <string>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

constexpr const char* kBall = "Player/SnowBall.transform.localScale.x";

std::vector<std::string> Errors(const test::SimResult& run) {
    std::vector<std::string> errors;
    for (const auto& line : run.OfKind("log"))
        if (line.value("level", "") == "error") errors.push_back(line.value("text", ""));
    return errors;
}

// Press start, drag up for 5 s, turn right, release: the ball grows while the
// player walks and stops growing when the finger lifts.
TEST(GamePlaySceneTest, AMatchDrivenByTheFingerGrowsTheBallAndWalksTheTrack) {
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = 9;
    options.sample = 0.5;
    options.watches = {kBall, "Player.transform.position.z", "Player.transform.position.x",
                       "Player.transform.position.y"};
    const auto run = test::RunSimToTrace(options,
                                         "0.5 press StartButton\n"
                                         "1.0 down 540 600\n"
                                         "1.1 move 540 900\n"
                                         "6.0 move 840 900\n"
                                         "7.0 up\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Errors(run).empty()) << Errors(run).front();
    EXPECT_GT(run.EventTime("LevelStart_1"), 0);

    const auto ball = run.Samples(kBall);
    const auto z = run.Samples("Player.transform.position.z");
    const auto x = run.Samples("Player.transform.position.x");
    const auto y = run.Samples("Player.transform.position.y");
    ASSERT_EQ(ball.size(), z.size());
    auto at = [](const auto& samples, double t) {
        for (const auto& [time, value] : samples)
            if (time >= t - 1e-6) return value;
        return samples.back().second;
    };
    // Standing before the drag, at its start size.
    EXPECT_EQ(at(ball, 1.0), 1.0);
    EXPECT_EQ(at(z, 1.0), 0.0);
    // Walking forward while the finger is down; the ball grows toward 4.
    EXPECT_GT(at(ball, 6.0), 2.5);
    EXPECT_LT(at(ball, 7.0), 4.0);
    EXPECT_NEAR(at(z, 6.0), 5 * 4.9, 1.0);
    EXPECT_GT(at(x, 7.0), 1.0);  // turned right
    // Released: standing still, on the floor, with the ball as it was.
    EXPECT_EQ(at(ball, 7.5), at(ball, 9.0));
    EXPECT_EQ(at(z, 7.5), at(z, 9.0));
    EXPECT_NEAR(at(y, 9.0), 0.1, 0.05);
}

TEST(GamePlaySceneTest, ThePlayerCanWalkTheWholeStage) {
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = 45;
    options.sample = 5;
    options.watches = {"Player.transform.position.z", "Player.transform.position.y"};
    const auto run = test::RunSimToTrace(options, "0.5 press StartButton\n1 down 540 600\n1.1 move 540 900\n");
    ASSERT_EQ(run.exitCode, 0);
    const auto z = run.Samples("Player.transform.position.z");
    const auto y = run.Samples("Player.transform.position.y");
    EXPECT_GT(z.back().second, 185);  // the far wall stops the walk near 190
    EXPECT_LT(z.back().second, 190);
    EXPECT_NEAR(y.back().second, 0.1, 0.05);
}

TEST(GamePlaySceneTest, NameEntryReachesTheLabelAndTheStore) {
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = 1;
    options.sample = 0.9;
    options.watches = {"Player/Name.TextMesh.text", "Canvas/LevelNumberText.Text.text"};
    options.prefInts = {"LevelNumber=4"};
    const auto run = test::RunSimToTrace(options, "0.5 text NameField ada\n");
    ASSERT_EQ(run.exitCode, 0);
    std::string name, level;
    for (const auto& line : run.OfKind("sample")) {
        if (line["name"] == "Player/Name.TextMesh.text") name = line["value"];
        if (line["name"] == "Canvas/LevelNumberText.Text.text") level = line["value"];
    }
    EXPECT_EQ(name, "ADA");
    EXPECT_EQ(level, "LEVEL 4");
    EXPECT_GT(run.EventTime("LevelStart_4"), 0);
}

}  // namespace
}  // namespace snowroll
