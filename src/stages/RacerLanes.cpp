/*
 * Sets up the layer pairs once, in Awake, by switching off collisions between a racer and its own
 * gates.
 */
#include "stages/RacerLanes.h"

#include "host/core/Log.h"
#include "host/physics/PhysicsWorld.h"

namespace snowroll {

void RacerLanes::Awake() {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) {
        Log::Error("RacerLanes on {}: no physics world; every lane's gates stop every racer", name());
        return;
    }
    // Racer 0 on layer 13 ignores gate layer 9; racer 3 on layer 16 ignores 12.
    for (int racer = 0; racer < lanes::kRacers; ++racer)
        physics->IgnoreLayerCollision(lanes::RacerLayer(racer), lanes::GateLayer(racer));
}

SNOWROLL_REGISTER(RacerLanes, {}, {})

}  // namespace snowroll
