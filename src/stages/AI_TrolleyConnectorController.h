#pragma once
// A rival's own trolley lift: the player's ride driven through the rival's
// navigation. The trolley carries the rival out frame by frame; once the
// rival has stepped off, the lift hands it the next stage. The gate is not
// used. The trolley carries one ride at a time: an entry before it is home
// again is ignored.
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

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // From the rival's entry until the trolley is home again.
    bool IsRiding() const { return IsRunning(ride_); }

private:
    Routine LiftTrolley(Ref<AIController> playerController);
    // Boarding to release; ends early if the rival is gone.
    Routine Carry(Ref<AIController> playerController);

    RoutineHandle ride_;
};

}  // namespace snowroll
