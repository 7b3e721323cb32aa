/*
 * Describes the struct's members in one static table, built on the first call and shared by all
 * later ones.
 */
#include "dressing/VehicleProperties.h"

namespace snowroll {

const std::vector<FieldInfo>& VehicleProperties::Fields() {
    // The table lives until the program ends, so the returned reference stays valid. A new member
    // must be listed here by hand.
    static const std::vector<FieldInfo> fields{
        SNOWROLL_FIELD(VehicleProperties, VehicleName),   SNOWROLL_FIELD(VehicleProperties, VehicleAcceleration),
        SNOWROLL_FIELD(VehicleProperties, VehicleBrakes), SNOWROLL_FIELD(VehicleProperties, VehicleControls),
        SNOWROLL_FIELD(VehicleProperties, VehicleType),   SNOWROLL_FIELD(VehicleProperties, Locked),
        SNOWROLL_FIELD(VehicleProperties, Price),         SNOWROLL_FIELD(VehicleProperties, Reference)};
    return fields;
}

}  // namespace snowroll
