#pragma once
// The autopilot's choices, frame by frame: which way the player should walk.
// On a stage it lines up on the next pane worth running through (or keeps
// clear of the panes when none is), walks the stage to grow its ball until
// it can pay for the connector ahead, lines up on the player's lane and walks
// in; on a connector it walks on; on the last stage it makes for the finish.
// Obstacles are walked round and rivals whose ball would win a contest are
// kept away from. It only decides; the autopilot turns the way into a drag.
#include <vector>

#include "autopilot/Course.h"

namespace snowroll::autopilot {

struct Rival {
    Vector2 at{0};
    float ball = 0;
};

struct Situation {
    Vector2 at{0};
    float ball = 0;
    bool onConnector = false;
    // How long the racer has stood while asked to walk.
    float stuckSeconds = 0;
    std::vector<Rival> rivals;
};

class Pilot {
public:
    // The way to walk (unit length), or zero to stand.
    Vector2 Steer(const Course& course, const Situation& now);

    // The size a ball is grown to before a strip, whatever the strip asks.
    static constexpr float kGrownBall = 3.3f;

private:
    Vector2 ToExit(const Course& course, size_t stage, const Situation& now);
    Vector2 Grow(const Course& course, size_t stage, const Situation& now);
    Vector2 Around(const Course& course, const Stage& stage, const Situation& now, Vector2 target,
                   const Pane* through) const;
    Vector2 AwayFromBiggerRivals(const Situation& now, Vector2 way) const;

    int linedUpOn_ = -1;
    int growingOn_ = -1;
    float growSide_ = 1;
};

}  // namespace snowroll::autopilot
