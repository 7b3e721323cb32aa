#pragma once
// A text label of the interface. An outline colour with alpha above 0 rings
// the letters in it, so light text reads on a light background.
#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Math.h"

namespace snowroll {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Behaviour {
    SNOWROLL_BEHAVIOUR(Text)
public:
    std::string text;
    Color color;
    Color outlineColor{0, 0, 0, 0};
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
              LowerLeft, LowerCenter, LowerRight)
