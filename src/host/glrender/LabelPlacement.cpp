#include "host/glrender/LabelPlacement.h"

#include <cmath>

namespace snowroll::gl {
namespace {

constexpr int kAcross = 9, kUp = 5;  // points of the label's box tested against the outlines
constexpr float kGap = 0.25f;        // of the label's height, kept between it and an outline
constexpr float kMostLift = 40.0f;   // label heights; beyond that the label stays where it is

bool Hidden(const LabelEye& eye, Vector3 point, const Sphere& s) {
    const Vector3 toCentre = s.centre - eye.position;
    const float distance = glm::length(toCentre);
    if (distance <= s.radius) return false;
    const Vector3 toPoint = point - eye.position;
    const float length = glm::length(toPoint);
    if (length < 1e-6f) return false;
    // Inside the cone from the eye that grazes the sphere.
    const float cosOutline = std::sqrt(distance * distance - s.radius * s.radius) / distance;
    return glm::dot(toPoint, toCentre) / (length * distance) > cosOutline;
}

}  // namespace

bool LabelCovers(const LabelEye& eye, Vector3 centre, Vector2 halfSize, const std::vector<Sphere>& spheres) {
    for (int i = 0; i < kAcross; ++i)
        for (int j = 0; j < kUp; ++j) {
            const float x = 2 * static_cast<float>(i) / (kAcross - 1) - 1;
            const float y = 2 * static_cast<float>(j) / (kUp - 1) - 1;
            const Vector3 point = centre + eye.right * (x * halfSize.x) + eye.up * (y * halfSize.y);
            for (const Sphere& s : spheres)
                if (Hidden(eye, point, s)) return true;
        }
    return false;
}

Vector3 PlaceLabel(const LabelEye& eye, Vector3 centre, Vector2 halfSize, const std::vector<Sphere>& clearOf) {
    const float gap = kGap * 2 * halfSize.y;
    const Vector2 kept = halfSize + Vector2(gap);
    const auto covers = [&](float lift) { return LabelCovers(eye, centre + eye.up * lift, kept, clearOf); };
    if (clearOf.empty() || !covers(0)) return centre;
    // Up in steps of half the label until clear, then halve the last step.
    const float step = std::max(halfSize.y, 1e-3f);
    float low = 0, high = step;
    while (covers(high)) {
        low = high;
        high += step;
        if (high > kMostLift * 2 * halfSize.y) return centre;
    }
    for (int i = 0; i < 12; ++i) {
        const float middle = (low + high) / 2;
        (covers(middle) ? low : high) = middle;
    }
    return centre + eye.up * high;
}

}  // namespace snowroll::gl
