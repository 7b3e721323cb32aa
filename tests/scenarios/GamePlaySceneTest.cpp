#include <gtest/gtest.h>

#include <algorithm>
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

// Straight ahead on x = 0 the player walks its own lanes over Level1's water
// and lava strips and into the finish before any rival: it is walked onto its
// spot, throws the ball over the numbered patches, and 3 s later the level is
// complete with the reward those patches made.
TEST(GamePlaySceneTest, ThePlayerWalksTheWholeLevelOverItsOwnStripsAndWinsAtTheFinish) {
    constexpr const char* kThrown = "Player/SnowBallMesh.transform.localScale.x";
    constexpr const char* kMultiplier = "GameController.GameController.IncentiveMultiplier";
    constexpr const char* kCash = "GameController.GameController.AwardedCash";
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = 40;
    options.sample = 0.1;
    options.watches = {
        kBall, kThrown, kMultiplier, kCash, "Player.transform.position.z", "Player.transform.position.y"};
    const auto run = test::RunSimToTrace(options, "0.5 press StartButton\n1 down 540 600\n1.1 move 540 900\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Errors(run).empty()) << Errors(run).front();
    const auto z = run.Samples("Player.transform.position.z");
    const auto y = run.Samples("Player.transform.position.y");
    const auto ball = run.Samples(kBall);
    const auto thrown = run.Samples(kThrown);
    ASSERT_EQ(z.size(), thrown.size());
    // The finish volume at z = 158 takes the player onto its spot 3 ahead, on the floor.
    EXPECT_NEAR(z.back().second, 161, 0.1);
    EXPECT_NEAR(y.back().second, 0.1, 0.05);
    size_t onSpot = 0;
    while (onSpot < z.size() && z[onSpot].second < 160.9) ++onSpot;
    ASSERT_LT(onSpot, z.size());
    // Walked over both strips with a nearly full ball; the throw hands its size to the mesh.
    double size = 0;
    for (const auto& [t, v] : thrown) size = std::max(size, v);
    EXPECT_GT(size, 3.5);
    EXPECT_EQ(ball.back().second, 1);
    EXPECT_EQ(thrown.back().second, 0) << "the ball is used up on the patches";
    // Each patch eats 0.8 and adds 0.1; the ball is gone on the first patch that takes it below 0.
    const int patches = std::min(8, static_cast<int>(size / 0.8) + 1);
    const double multiplier = run.Samples(kMultiplier).back().second;
    EXPECT_NEAR(multiplier, 0.1 * patches, 1e-4);
    EXPECT_EQ(run.Samples(kCash).back().second, static_cast<int>((1 + multiplier) * 100));
    const double completed = run.EventTime("LevelComplete_1");
    EXPECT_GT(completed - z[onSpot].first, 2.9);
    EXPECT_LT(completed - z[onSpot].first, 3.3);
    EXPECT_LT(run.EventTime("LevelFailed_1"), 0);
}

// Steer at 45 degrees into the right wall (inner face at x = 15) and hold on:
// the growing ball never reaches into the wall, and racer and ball slide on
// along it. The seed is one under which no rival's ball meets the player's
// on the way, which would knock the player over and take the ball.
TEST(GamePlaySceneTest, SteeredIntoASideWallTheBallStaysOnTheTrackAndSlidesAlong) {
    constexpr const char* kBallX = "Player/SnowBallMesh.transform.position.x";
    constexpr const char* kZ = "Player.transform.position.z";
    SimOptions options;
    options.scene = "GamePlay";
    // The rivals wander at random; on some draws one pins the player against
    // the wall, which this run is not about.
    options.seed = 10;
    options.seconds = 11;
    options.sample = 0.05;
    options.watches = {kBall, kBallX, kZ};
    const auto run = test::RunSimToTrace(options,
                                         "0.5 press StartButton\n"
                                         "1.0 down 540 600\n"
                                         "1.1 move 840 900\n");
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& line : run.OfKind("sound"))
        ASSERT_NE(line.value("source", ""), "ClashSound") << "a contest at " << line["t"] << "; choose another seed";
    const auto size = run.Samples(kBall);
    const auto ballX = run.Samples(kBallX);
    const auto z = run.Samples(kZ);
    ASSERT_EQ(size.size(), ballX.size());
    ASSERT_FALSE(z.empty());
    double reach = 0, reachedWallAt = -1;
    for (size_t i = 0; i < size.size(); ++i) {
        const double outerEdge = ballX[i].second + 0.5 * size[i].second;
        reach = std::max(reach, outerEdge);
        if (reachedWallAt < 0 && outerEdge > 14.8) reachedWallAt = ballX[i].first;
    }
    EXPECT_LE(reach, 15.0 - 0.04) << "the ball reached into the wall";
    ASSERT_GT(reachedWallAt, 0) << "the ball never came to the wall";
    ASSERT_LT(reachedWallAt, 8);
    auto zAt = [&](double t) {
        for (const auto& [time, value] : z)
            if (time >= t - 1e-6) return value;
        return z.back().second;
    };
    // Along the wall at the walk's share along it, 5 x cos 45 a second.
    EXPECT_NEAR(zAt(11) - zAt(reachedWallAt + 1), 3.54 * (10 - reachedWallAt), 1.0);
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
