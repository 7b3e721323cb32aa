#pragma once
// Keeps each racer to its own lanes across the connectors. Every racer's mover
// stands on a layer of its own and every lane's gates on its owner's gate
// layer; a racer's layer ignores its own gate layer and no other, so the gates
// stop every other racer, and its ball too, since each mover also keeps its
// ball off the gate layers. The level scene carries one of these; it sets the
// pairs apart when it is created and they stay so for the world's life
// (nothing else uses these layers).
#include "host/core/Behaviour.h"

namespace snowroll {

namespace lanes {
// Racers in the match controller's order: player, blue, green, yellow.
inline constexpr int kRacers = 4;
inline constexpr int kWallLayer = 8;
inline constexpr int kFirstGateLayer = 9;
inline constexpr int kFirstRacerLayer = kFirstGateLayer + kRacers;
constexpr int GateLayer(int racer) { return kFirstGateLayer + racer; }
constexpr int RacerLayer(int racer) { return kFirstRacerLayer + racer; }
// What a racer's ball is kept off: the walls and every gate.
inline constexpr int kBallLayers = (1 << kWallLayer) | (((1 << kRacers) - 1) << kFirstGateLayer);
}  // namespace lanes

class RacerLanes : public Behaviour {
    SNOWROLL_BEHAVIOUR(RacerLanes)
public:
    void Awake() override;
};

}  // namespace snowroll
