/*
 * Checks that mouse positions in window points and finger positions given as fractions of the
 * window both come out in pixels, with y counted up from the bottom edge.
 */
#include <gtest/gtest.h>

#include "host/platform/sdl/PointerMapping.h"

namespace snowroll::sdl {
namespace {

// A high-DPI window: 540 x 960 points over 1080 x 1920 pixels.
TEST(PointerMapping, WindowPointsBecomePixelsFromTheBottomLeft) {
    struct Case {
        int x, y;
        Vector2 expected;
    };
    const Vector2 points{540, 960}, pixels{1080, 1920};
    for (const Case& c : {Case{0, 0, {0, 1920}}, Case{540, 960, {1080, 0}}, Case{270, 240, {540, 1440}}}) {
        const Vector2 p = MouseToPixels(c.x, c.y, points, pixels);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.x << "," << c.y;
    }
    // A quarter of the way down leaves three quarters below: 0.75 * 1920 = 1440.
    const Vector2 finger = FingerToPixels(0.25f, 0.25f, pixels);
    EXPECT_FLOAT_EQ(finger.x, 270);
    EXPECT_FLOAT_EQ(finger.y, 1440);
}

}  // namespace
}  // namespace snowroll::sdl
