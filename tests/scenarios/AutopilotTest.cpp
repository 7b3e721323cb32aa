#include <gtest/gtest.h>

#include <algorithm>

#include "autopilot/LevelRun.h"
#include "player/InputController.h"
#include "player/PlayerController.h"
#include "scenarios/SimRun.h"

namespace snowroll {
namespace {

// The autopilot holds a drag on the pointer queue and nothing else: with the
// player's input controller swapped out for one that reads no pointer, the
// racer it drives stays on the start line.
TEST(AutopilotTest, MovesTheRacerOnlyThroughThePointer) {
    for (const bool controls : {true, false}) {
        SCOPED_TRACE(controls ? "with its controls" : "controls swapped");
        float furthest = 0;
        autopilot::LevelRunOptions options;
        options.level = 1;
        options.maxSeconds = 10;
        options.afterFrame = [&] {
            if (!controls)
                if (InputController* input = InputController::Instance) input->SetEnabled(false);
            if (const PlayerController* player = PlayerController::instance)
                furthest = std::max(furthest, player->transform().position().z);
        };
        const autopilot::LevelRunResult run = autopilot::RunLevel(options);
        EXPECT_TRUE(run.errors.empty()) << run.errors.front();
        if (controls)
            EXPECT_GT(furthest, 15);
        else
            EXPECT_LT(furthest, 0.5f);
    }
}

// Left alone on the main screen the demo race starts by itself; the first
// touch ends it and the main screen opens again, the level as it was.
TEST(AutopilotTest, TheMainScreenDemoStartsWhenIdleAndStopsAtTheFirstTouch) {
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = 22;
    options.sample = 0.5;
    const std::string z = "Player.transform.position.z";
    options.watches = {z};
    const auto run = test::RunSimToTrace(options, "20.0 down 300 300\n20.1 up\n");
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> scenes;
    for (const auto& line : run.OfKind("scene")) scenes.push_back(line.value("name", ""));
    EXPECT_EQ(scenes, (std::vector<std::string>{"GamePlay", "Level1", "GamePlay", "Level1"}));
    double beforeIdle = 0, during = 0, after = 1e9;
    for (const auto& [t, value] : run.Samples(z)) {
        if (t < 11.5) beforeIdle = std::max(beforeIdle, value);
        if (t < 20) during = std::max(during, value);
        if (t > 21) after = std::min(after, value);
    }
    EXPECT_LT(beforeIdle, 0.5) << "nothing moves before the screen has been idle long enough";
    EXPECT_GT(during, 10) << "the demo races";
    EXPECT_LT(after, 0.5) << "the touch brings back the main screen with the racers on the start line";
}

}  // namespace
}  // namespace snowroll
