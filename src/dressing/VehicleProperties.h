#pragma once
// One vehicle of the vehicle mode, as data: its name and handling, its type,
// whether it is still locked and what it costs, and the template it is made from.
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

struct VehicleProperties {
    std::string VehicleName;
    float VehicleAcceleration = 0;
    float VehicleBrakes = 0;
    float VehicleControls = 0;
    std::string VehicleType;
    bool Locked = true;
    int Price = 0;
    Ref<GameObject> Reference;

    static const std::vector<FieldInfo>& Fields();
    static const char* StructName() { return "VehicleProperties"; }
};

}  // namespace snowroll
