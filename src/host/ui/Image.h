#pragma once
// An interface picture: a sprite by name, tinted by a colour, optionally
// filled only in part (a bar or a ring). The fill amount stays within [0, 1].
// Switching the component off (SetEnabled) hides the picture.
#include <string>

#include "host/core/Behaviour.h"
#include "host/core/Math.h"

namespace snowroll {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Behaviour {
    SNOWROLL_BEHAVIOUR(Image)
public:
    std::string sprite;
    Color color;
    FillMethod fillMethod = FillMethod::None;
    // A scene value outside [0, 1] is clamped when the image wakes.
    float fillAmount = 1;

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);

    void Awake() override;
};

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::FillMethod, None, Horizontal, Vertical, Radial360)
