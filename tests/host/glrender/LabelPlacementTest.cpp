#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "host/glrender/LabelPlacement.h"

namespace snowroll::gl {
namespace {

// The race camera: 12 behind and 9 above the racer's feet, looking at them.
struct RaceCamera {
    Vector3 position{0, 9, -12};
    Quaternion rotation = math::LookRotation(-position);
    LabelEye Eye() const { return {position, rotation * Vector3(1, 0, 0), rotation * Vector3(0, 1, 0)}; }
    // Screen height in [-1, 1] of a world point, as the renderer projects it.
    float ScreenY(Vector3 p) const {
        const glm::mat4 toWorld = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
        const glm::mat4 view = glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(toWorld);
        const Vector4 clip =
            glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 1000.0f) * view * Vector4(p, 1);
        return clip.y / clip.w;
    }
};

// The lowest and highest points of a sphere's outline on the screen.
Vector2 ScreenSpan(const RaceCamera& camera, const Sphere& s) {
    Vector2 span(1e9f, -1e9f);
    for (int i = 0; i <= 48; ++i)
        for (int j = 0; j < 48; ++j) {
            const float a = glm::radians(180.0f * i / 48), b = glm::radians(360.0f * j / 48);
            const Vector3 p =
                s.centre + s.radius * Vector3(std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b));
            span = {std::min(span.x, camera.ScreenY(p)), std::max(span.y, camera.ScreenY(p))};
        }
    return span;
}

// A racer's name tag just over its head, kept clear of the ball it pushes
// (in front of it, growing up and forward from the ground) or holds overhead.
TEST(LabelPlacement, TheNameTagFloatsClearOfTheBallAtEverySize) {
    const RaceCamera camera;
    const Vector3 anchor(0, 2.4f, 0);
    const Vector2 half(0.8f, 0.25f);
    const float headTop = camera.ScreenY({0, 1.85f, 0});
    struct Case {
        const char* name;
        Sphere ball;
    };
    const auto pushed = [](float size) { return Sphere{{0, 0.5f * size, 1.2f + 0.5f * size}, 0.5f * size}; };
    const Case cases[] = {{"size 1", pushed(1)},
                          {"size 2", pushed(2)},
                          {"size 3", pushed(3)},
                          {"size 4", pushed(4)},
                          {"held overhead at size 1", {{0, 4.06f, -0.52f}, 0.5f}},
                          {"held overhead at size 4", {{0, 5.56f, 0.98f}, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 placed = PlaceLabel(camera.Eye(), anchor, half, {c.ball});
        const float bottom = camera.ScreenY(placed - camera.Eye().up * half.y);
        const float top = camera.ScreenY(placed + camera.Eye().up * half.y);
        const Vector2 ball = ScreenSpan(camera, c.ball);
        EXPECT_TRUE(bottom > ball.y || top < ball.x) << "the tag is off the ball: " << bottom << " " << top;
        EXPECT_GT(bottom, headTop) << "and above the racer's head";
        EXPECT_GE(glm::dot(placed - anchor, camera.Eye().up), 0) << "it never sinks";
        if (bottom > ball.y) {
            EXPECT_LT(bottom - ball.y, 0.1f) << "nor rises far beyond the ball";
        }
    }
}

TEST(LabelPlacement, AClearTagStaysWhereItIs) {
    const RaceCamera camera;
    const Vector3 anchor(0, 2.4f, 0);
    EXPECT_EQ(PlaceLabel(camera.Eye(), anchor, {0.8f, 0.25f}, {}), anchor);
    EXPECT_EQ(PlaceLabel(camera.Eye(), anchor, {0.8f, 0.25f}, {{{0, 0.25f, 1.45f}, 0.25f}}), anchor) << "a small ball";
    EXPECT_EQ(PlaceLabel(camera.Eye(), anchor, {0.8f, 0.25f}, {{camera.position, 2}}), anchor)
        << "a sphere round the camera";
}

}  // namespace
}  // namespace snowroll::gl
