#pragma once
// The rule of every ball contest: a racer falls unless its ball is strictly
// bigger than the other's, so two equal balls knock both racers over. The
// rivals' chase asks the same question before going after the player. One
// lives in the gameplay scene; the first wins and a later copy removes itself.
#include "host/core/Behaviour.h"

namespace snowroll {

class CollisionController : public Behaviour {
    SNOWROLL_BEHAVIOUR(CollisionController)
public:
    static CollisionController* Instance;

    void Awake() override;
    void OnDestroy() override;

    // True unless myBallSize is strictly bigger than otherBallSize.
    bool ShouldIFall(float myBallSize, float otherBallSize) const;
};

}  // namespace snowroll
