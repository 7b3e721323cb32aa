/*
 * Lists the two colours as fields for the type information, in a table built once on the first
 * call.
 */
#include "dressing/ColorCombiations.h"

namespace snowroll {

const std::vector<FieldInfo>& ColorCombiations::Fields() {
    static const std::vector<FieldInfo> fields{SNOWROLL_FIELD(ColorCombiations, ground),
                                               SNOWROLL_FIELD(ColorCombiations, wall)};
    return fields;
}

}  // namespace snowroll
