#pragma once
// A pair of colours that go together: one for the ground, one for the walls.
// Scenes list them; whoever paints a level picks from the list.
#include <vector>

#include "host/core/Math.h"
#include "host/core/TypeInfo.h"

namespace snowroll {

struct ColorCombiations {
    Color ground;
    Color wall;

    bool operator==(const ColorCombiations&) const = default;

    static const std::vector<FieldInfo>& Fields();
    static const char* StructName() { return "ColorCombiations"; }
};

}  // namespace snowroll
