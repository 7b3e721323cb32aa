#pragma once
// An obstacle that acts on a racer for every physics step the racer stays in
// its trigger volume: a grinder planes a ball down by 0.05 a step until it is
// 1.2 or smaller, a hammer knocks a racer with a ball over. Racers without a
// ball are left alone; cutters and spikes do nothing to a racer. The racer is
// known by the root of its hierarchy (RacerByRoot.h), and acted on once a
// step however many of its colliders (capsule, ball) are inside. How the
// obstacle moves is scene animation (ObstacleMotion.h); this volume is what
// acts.
#include <cstdint>
#include <vector>

#include "host/core/Behaviour.h"
#include "host/physics/Collider.h"

namespace snowroll {

enum class ObstacleType { Grinder = 0, Hammer = 1, Cutter = 2, Spikes = 3 };

class ObstacleController : public Behaviour {
    SNOWROLL_BEHAVIOUR(ObstacleController)
public:
    ObstacleType obstacleType = ObstacleType::Grinder;

    void OnTriggerStay(Collider& other) override;

private:
    // False when this racer was already served in the current physics step.
    bool FirstThisStep(const void* racer);

    struct Served {
        const void* racer;
        uint64_t step;
    };
    std::vector<Served> served_;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::ObstacleType, Grinder, Hammer, Cutter, Spikes)
