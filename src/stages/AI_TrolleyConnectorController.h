#pragma once
// A rival's own trolley lift: the same ride as the player's, driven through
// the rival's navigation. It carries the rival out frame by frame and, once
// the rival has stepped off, hands it the next stage. The gate is not used.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class AIController;

class AI_TrolleyConnectorController : public Behaviour {
    SNOWROLL_BEHAVIOUR(AI_TrolleyConnectorController)
public:
    // The moving platform, moved through its local position; home is local zero.
    Ref<GameObject> Trolley;
    // The platform's end position, a local position in the trolley's parent space.
    Ref<GameObject> TrolleyTarget;
    // Where the rival steps off, in the world.
    Ref<GameObject> PlayerTarget;
    // Kept for the scene; the rival's ride leaves it alone.
    Ref<GameObject> Gate;

    void OnTriggerEnter(Collider& other) override;

private:
    Routine LiftTrolley(AIController& playerController);
};

}  // namespace snowroll
