/*
 * Keeps a single shared instance, claimed in Awake and given up in OnDestroy only by its owner,
 * and answers which ball loses a contest.
 */
#include "stages/CollisionController.h"

#include "host/core/GameObject.h"

namespace snowroll {

CollisionController* CollisionController::Instance = nullptr;

void CollisionController::Awake() {
    if (Instance && Instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void CollisionController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool CollisionController::ShouldIFall(float myBallSize, float otherBallSize) const {
    // Sizes 3 against 2 give false; 2 against 2 gives true, so asking from both sides fells both.
    // A NaN size also gives true.
    return !(myBallSize > otherBallSize);
}

SNOWROLL_REGISTER(CollisionController, {}, {})

}  // namespace snowroll
