#pragma once
// One level's record in the match controller's level list. Only the list's
// length decides anything so far; the values are level data.
#include <vector>

#include "host/core/TypeInfo.h"

namespace snowroll {

struct LevelProperties {
    int TotalTime = 0;
    int TotalCatches = 0;
    int WinningCatches = 0;
    int AwardedCash = 0;

    static const std::vector<FieldInfo>& Fields();
    static const char* StructName() { return "LevelProperties"; }
};

}  // namespace snowroll
