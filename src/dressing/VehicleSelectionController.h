#pragma once
// Holds the vehicles of the vehicle mode for whoever shows them; nothing in
// the race reads it.
#include <vector>

#include "dressing/VehicleProperties.h"
#include "host/core/Behaviour.h"

namespace snowroll {

class VehicleSelectionController : public Behaviour {
    SNOWROLL_BEHAVIOUR(VehicleSelectionController)
public:
    static VehicleSelectionController* Instance;

    std::vector<VehicleProperties> AllVehicles;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace snowroll
