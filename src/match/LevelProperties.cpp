/*
 * Builds the level record's field table on the first call and returns that same list from then on.
 */
#include "match/LevelProperties.h"

namespace snowroll {

const std::vector<FieldInfo>& LevelProperties::Fields() {
    static const std::vector<FieldInfo> fields{
        SNOWROLL_FIELD(LevelProperties, TotalTime), SNOWROLL_FIELD(LevelProperties, TotalCatches),
        SNOWROLL_FIELD(LevelProperties, WinningCatches), SNOWROLL_FIELD(LevelProperties, AwardedCash)};
    return fields;
}

}  // namespace snowroll
