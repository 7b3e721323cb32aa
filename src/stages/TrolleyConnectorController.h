#pragma once
// The player's trolley lift: walking into its volume lifts the ball overhead,
// and the trolley carries the player out to its end position; the player
// steps off to a fixed spot, gets control back, the gate shows, and the
// trolley rolls home empty. Input is ignored for the whole ride. The trolley
// carries one ride at a time: an entry before it is home again is ignored.
#include "host/core/Behaviour.h"
#include "host/core/GameObject.h"

namespace snowroll {

class PlayerController;

class TrolleyConnectorController : public Behaviour {
    SNOWROLL_BEHAVIOUR(TrolleyConnectorController)
public:
    // The moving platform, moved through its local position; home is local zero.
    Ref<GameObject> Trolley;
    // The platform's end position, a local position in the trolley's parent space.
    Ref<GameObject> TrolleyTarget;
    // Where the player steps off, in the world.
    Ref<GameObject> PlayerTarget;
    // Switched on when the player has left the trolley.
    Ref<GameObject> Gate;
    bool ShowAdOnThisStage = true;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // From the player's entry until the trolley is home again.
    bool IsRiding() const { return IsRunning(ride_); }

private:
    Routine LiftTrolley(Ref<PlayerController> playerController);
    // Boarding to release; ends early if the player is gone.
    Routine Carry(Ref<PlayerController> playerController);

    RoutineHandle ride_;
};

}  // namespace snowroll
