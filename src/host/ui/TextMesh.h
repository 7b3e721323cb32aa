#pragma once
// A text label placed in the 3D scene (a racer's floating name tag).
#include <string>

#include "host/core/Behaviour.h"

namespace snowroll {

class TextMesh : public Behaviour {
    SNOWROLL_BEHAVIOUR(TextMesh)
public:
    std::string text;
    Color color{1, 1, 1, 1};
};

}  // namespace snowroll
