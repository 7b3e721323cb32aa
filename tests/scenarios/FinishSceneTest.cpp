#include <gtest/gtest.h>

#include <string>

#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The player stands at the start of Level1 while the rivals race: the first
// rival into the finish drops its ball and dances, the camera slides over to
// it and orbits it, the level is failed 4 s later and the match pauses a
// second after that.
TEST(FinishSceneTest, AStandingPlayerLosesLevel1ToTheFirstRivalIn) {
    const std::string rivals[] = {"Blue", "Green", "Yellow"};
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = 75;
    options.sample = 0.05;
    options.watches = {"GameController.GameController.GameMode", "Main Camera.SmoothFollow.target"};
    for (const std::string& r : rivals) {
        options.watches.push_back(r + ".AIController.isAlreadyReached");
        options.watches.push_back(r + "/SnowBall.transform.localScale.x");
    }
    const auto run = test::RunSimToTrace(options, "0.5 press StartButton\n");
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& line : run.OfKind("log")) EXPECT_NE(line.value("level", ""), "error") << line.value("text", "");

    std::string winner;
    double arrived = -1;
    for (const auto& line : run.OfKind("sample"))
        for (const std::string& r : rivals)
            if (arrived < 0 && line["name"] == r + ".AIController.isAlreadyReached" && line["value"] == true) {
                winner = r;
                arrived = line["t"];
            }
    ASSERT_FALSE(winner.empty()) << "no rival reached the finish";
    const double failed = run.EventTime("LevelFailed_1");
    EXPECT_NEAR(failed - arrived, 4, 0.1);
    EXPECT_LT(run.EventTime("LevelComplete_1"), 0);
    std::string mode, camera;
    double ball = 0;
    for (const auto& line : run.OfKind("sample")) {
        if (line["t"].get<double>() > arrived + 4.9) break;
        if (line["name"] == "GameController.GameController.GameMode") mode = line["value"];
        if (line["name"] == "Main Camera.SmoothFollow.target") camera = line["value"];
        if (line["name"] == winner + "/SnowBall.transform.localScale.x") ball = line["value"];
    }
    EXPECT_EQ(mode, "Play");
    EXPECT_EQ(camera, winner);
    EXPECT_LE(ball, 1) << "the winner dropped its ball";
    for (const auto& line : run.OfKind("sample"))
        if (line["name"] == "GameController.GameController.GameMode" && line["t"].get<double>() > arrived + 5.1) {
            EXPECT_EQ(line["value"], "Pause");
            break;
        }
}

}  // namespace
}  // namespace snowroll
