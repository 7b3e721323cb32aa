/*
 * Turns the player's first entry into the trigger into one catch, shown on the hider and passed to
 * the objective.
 */
#include "demo/DemoCatchable.h"

#include "host/core/Log.h"
#include "host/physics/Collider.h"
#include "objective/ObjectiveController.h"

namespace snowroll {

SNOWROLL_REGISTER(DemoCatchable, {SNOWROLL_FIELD(DemoCatchable, caughtLook)}, {})

void DemoCatchable::OnTriggerEnter(Collider& other) {
    if (caught_ || !other.CompareTag("Player")) return;
    // Latched before the calls below, so a later entry, or a second player collider, can't count
    // again.
    caught_ = true;
    if (GameObject* look = caughtLook.Get()) look->SetActive(true);
    if (ObjectiveController* objective = ObjectiveController::Instance)
        objective->OnCaught();
    else
        Log::Error("DemoCatchable on {}: no objective to count the catch", name());
}

}  // namespace snowroll
