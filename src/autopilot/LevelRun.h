#pragma once
// One level raced headless from the main screen: the match scene opens on the
// level, the start is pressed, and the world ticks at a fixed frame time
// until the match is decided or the time is up. The player is either the
// autopilot or a racer nobody touches. Reports the outcome, the winner, the
// player's ball as it reached each connector and every error line logged.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace snowroll::autopilot {

struct LevelRunOptions {
    int level = 1;
    uint32_t seed = 1;
    bool autopilot = true;
    double maxSeconds = 240;
    double fps = 30;
    // Called after every frame (tests reach into the world through it).
    std::function<void()> afterFrame;
};

struct LevelRunResult {
    bool decided = false;  // a winner reached the finish and the match ended
    bool won = false;      // the player won
    std::string winner;    // the winner's object name, empty when nobody finished
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    std::vector<float> ballAtConnectors;
    std::vector<std::string> errors;
};

LevelRunResult RunLevel(const LevelRunOptions& options);

}  // namespace snowroll::autopilot
