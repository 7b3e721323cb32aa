/*
 * Passes the chosen dance to the animator once at the start, so a later change of DanceNumber does
 * not reach it.
 */
#include "player/DancerController.h"

#include "host/core/GameObject.h"
#include "host/core/Log.h"

namespace snowroll {

void DancerController::Start() {
    if (!animator) {
        Log::Error("dancer {}: no animator to dance with", gameObject().name());
        return;
    }
    animator->SetInteger("DanceNumber", DanceNumber);
}

// The two types after the dancer have no code beyond their registration.
SNOWROLL_REGISTER(DancerController,
                  {SNOWROLL_FIELD(DancerController, animator), SNOWROLL_FIELD(DancerController, DanceNumber)}, {})
SNOWROLL_REGISTER(CharacterSpecs, {SNOWROLL_FIELD(CharacterSpecs, _animator)}, {})
SNOWROLL_REGISTER(SnowBallController, {}, {})

}  // namespace snowroll
