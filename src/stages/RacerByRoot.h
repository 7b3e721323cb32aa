#pragma once
// Walls and obstacles know a racer by identity: the root of the touching
// collider's hierarchy is compared with the objects carrying the match's
// racers, in the order player, blue, green, yellow. Tags play no part.
#include "host/physics/Collider.h"

namespace snowroll {

class PlayerController;
class AIController;

// At most one of the two is set; both are null when the body is no racer of
// the match (or there is no match controller).
struct RacerHit {
    PlayerController* player = nullptr;
    AIController* rival = nullptr;

    explicit operator bool() const { return player || rival; }
    bool HasBall() const;
    float BallSize() const;
    void MakeFall() const;
    void MakeSnowBallSmall(float amount) const;
};

RacerHit RacerByRoot(const Collider& touching);

}  // namespace snowroll
