#pragma once
// A big enemy of the seek mode: wanders the targets once enabled, and can be
// caught in its cage, which springs up round it.
#include "seek/SeekCharacter.h"

namespace snowroll {

class BigEnemyController : public SeekCharacter {
    SNOWROLL_BEHAVIOUR(BigEnemyController)
public:
    static constexpr float kCageScale = 1.4f;
    static constexpr float kCageGrowth = 0.5f;  // seconds

    void EnableBigEnemy();
    void MakeFinished();
    // Stops it for good, shows the cage growing from nothing with an
    // overshoot, and hides the detection object.
    void MakeStuck();

private:
    Routine GrowCage();
    RoutineHandle wandering_;
};

}  // namespace snowroll
