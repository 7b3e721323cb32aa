/*
 * Runs each trigger contact through three filters before the obstacle acts: the collider must
 * belong to a racer, the racer must be new to this physics step, and it must have a ball. The step
 * filter keeps its memory in served_.
 */
#include "stages/obstacles/ObstacleController.h"

#include <algorithm>

#include "host/core/World.h"
#include "stages/RacerByRoot.h"

namespace snowroll {
namespace {
constexpr float kGrinderFloor = 1.2f;
constexpr float kGrinderCut = 0.05f;
}  // namespace

void ObstacleController::OnTriggerStay(Collider& other) {
    const RacerHit racer = RacerByRoot(other);
    if (!racer || !FirstThisStep(racer.player ? static_cast<const void*>(racer.player) : racer.rival)) return;
    if (!racer.HasBall()) return;
    switch (obstacleType) {
        case ObstacleType::Grinder:
            // The size is tested before the cut, so a ball at 1.22 is cut once more to 1.17 and
            // then left alone.
            if (racer.BallSize() > kGrinderFloor) racer.MakeSnowBallSmall(kGrinderCut);
            break;
        case ObstacleType::Hammer:
            racer.MakeFall();
            break;
        case ObstacleType::Cutter:
        case ObstacleType::Spikes:
            break;
    }
}

bool ObstacleController::FirstThisStep(const void* racer) {
    const World* world = World::Current();
    const uint64_t step = world ? world->clock().physicsSteps : 0;
    // Dropping entries from other steps first keeps the list as short as the racers touched in
    // this step, and lets a racer be served again in the next.
    std::erase_if(served_, [&](const Served& s) { return s.step != step; });
    if (std::any_of(served_.begin(), served_.end(), [&](const Served& s) { return s.racer == racer; })) return false;
    served_.push_back({racer, step});
    return true;
}

SNOWROLL_REGISTER(ObstacleController, {SNOWROLL_FIELD(ObstacleController, obstacleType)}, {})

}  // namespace snowroll
