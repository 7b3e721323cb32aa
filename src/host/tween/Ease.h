#pragma once
// Ease curves: each maps the share of a tween's duration that has passed, in
// [0, 1], to the share of the way from its start to its end value. Every curve
// starts at exactly 0 and ends at exactly 1; the back curves overshoot on the way.
#include "host/core/TypeInfo.h"

namespace snowroll {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack
};

// What a tween eases with unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// How far the back curves overshoot (about 10 % for OutBack).
inline constexpr float kBackOvershoot = 1.70158f;

// t outside [0, 1] is taken as the nearer end.
float EaseValue(Ease ease, float t);

}  // namespace snowroll

SNOWROLL_ENUM(snowroll::Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine,
              InOutSine, InBack, OutBack, InOutBack)
