#pragma once
// The window's pointer coordinates in the game's: framebuffer pixels with the
// origin at the bottom left. SDL gives mouse positions in window points (fewer
// than pixels on a high-DPI screen) from the top left, and fingers as
// fractions of the window from the top left.
#include "host/core/Math.h"

namespace snowroll::sdl {

inline Vector2 MouseToPixels(int x, int y, Vector2 windowPoints, Vector2 pixels) {
    const Vector2 points(windowPoints.x > 0 ? windowPoints.x : 1, windowPoints.y > 0 ? windowPoints.y : 1);
    return {static_cast<float>(x) * pixels.x / points.x, (1 - static_cast<float>(y) / points.y) * pixels.y};
}

inline Vector2 FingerToPixels(float x, float y, Vector2 pixels) { return {x * pixels.x, (1 - y) * pixels.y}; }

}  // namespace snowroll::sdl
