/*
 * Computes the ease curves as closed formulas of the time share. EaseValue settles both ends
 * itself before choosing a curve, so rounding in the sine or back formulas can't disturb the exact
 * 0 and 1.
 */
#include "host/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace snowroll {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// InBack turned about the middle: OutBack(t) equals 1 - InBack(1 - t), so a change to one has to
// be matched in the other.
float OutBack(float t) {
    const float u = t - 1;
    return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
}

float InBack(float t) { return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t; }

// Both halves overshoot a little more than the one-sided curves, so the middle stays steep.
float InOutBack(float t) {
    constexpr float s = kBackOvershoot * 1.525f;
    if (t < 0.5f) {
        const float u = 2 * t;
        // At t = 0.25, u is 0.5 and the result is about -0.1, the dip below the start. Both halves
        // meet at 0.5.
        return u * u * ((s + 1) * u - s) / 2;
    }
    const float u = 2 * t - 2;
    return (u * u * ((s + 1) * u + s) + 2) / 2;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * kPi)) / 2;
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
    }
    // Reached only by a value that is none of the enumerators, which then eases linearly.
    return t;
}

}  // namespace snowroll
