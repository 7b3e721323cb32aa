/*
 * Turns obstacles by building each frame's rotation from the one saved in Start, not from the last
 * frame's, so rounding errors don't pile up in the transform.
 */
#include "stages/obstacles/ObstacleMotion.h"

#include <cmath>

#include "host/core/World.h"

namespace snowroll {
namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void SpinMotion::Start() { rest_ = transform().localRotation(); }

void SpinMotion::Update() {
    // Wrapped to one turn so the float stays small and precise: 350° plus an 18° step becomes 8°.
    turned_ = math::Repeat(turned_ + degreesPerSecond * Time::deltaTime(), 360);
    transform().SetLocalRotation(rest_ * math::AngleAxis(turned_, axis));
}

void SwingMotion::Start() { rest_ = transform().localRotation(); }

void SwingMotion::Update() {
    time_ += Time::deltaTime();
    // With a period of 1.6, 0.4 s is a quarter swing, the sine is 1 and the arm stands at centre +
    // amplitude. A period of zero or less holds it at centre instead of dividing by zero.
    const float phase = period > 0 ? std::sin(kTwoPi * time_ / period) : 0.0f;
    transform().SetLocalRotation(rest_ * math::AngleAxis(centre + amplitude * phase, axis));
}

SNOWROLL_REGISTER(SpinMotion, {SNOWROLL_FIELD(SpinMotion, axis), SNOWROLL_FIELD(SpinMotion, degreesPerSecond)}, {})
SNOWROLL_REGISTER(SwingMotion,
                  {SNOWROLL_FIELD(SwingMotion, axis), SNOWROLL_FIELD(SwingMotion, centre),
                   SNOWROLL_FIELD(SwingMotion, amplitude), SNOWROLL_FIELD(SwingMotion, period)},
                  {})

}  // namespace snowroll
