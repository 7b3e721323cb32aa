/*
 * Publishes the controller that woke last through a static pointer and registers its vehicle list
 * as a field.
 */
#include "dressing/VehicleSelectionController.h"

namespace snowroll {

VehicleSelectionController* VehicleSelectionController::Instance = nullptr;

void VehicleSelectionController::Awake() { Instance = this; }

void VehicleSelectionController::OnDestroy() {
    // An older controller must not clear a newer one's pointer.
    if (Instance == this) Instance = nullptr;
}

SNOWROLL_REGISTER(VehicleSelectionController, {SNOWROLL_FIELD(VehicleSelectionController, AllVehicles)}, {})

}  // namespace snowroll
