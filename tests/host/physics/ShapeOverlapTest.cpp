/*
 * Checks two geometry functions on bare shapes, with no world and no physics step: whether two
 * volumes overlap, and how deep a sphere reaches into a volume and which way leads out. Small
 * builders fill in the shape fields that each kind uses. Tables of cases feed one loop per test,
 * and the case name goes into the failure message.
 */
#include "host/physics/ShapeOverlap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace snowroll::physics {
namespace {

// Takes half extents, so {1, 1, 1} is a box 2 wide. The quaternion's scalar part comes first,
// which makes the default no rotation.
WorldShape Box(Vector3 position, Vector3 half, Quaternion rotation = Quaternion(1, 0, 0, 0)) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.position = position;
    s.halfExtents = half;
    s.rotation = rotation;
    return s;
}
WorldShape Sphere(Vector3 position, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.position = position;
    s.radius = radius;
    return s;
}
WorldShape Capsule(Vector3 position, float radius, float halfHeight, int axis = 1) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.position = position;
    s.radius = radius;
    s.halfHeight = halfHeight;
    s.axis = axis;
    return s;
}

struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlap;
};

// Each case sits near the boundary where boxes alone would give the wrong answer.
TEST(ShapeOverlap, ExactVolumesNotTheirBoxes) {
    const Quaternion yaw45 = math::Euler(0, 45, 0);
    // The yaw45 box has a corner at sqrt(2) = 1.414 on x. Against a box centred at 2.35 that
    // corner is 0.936 from the centre, inside its half extent of 1; at 2.45 it is 1.036 away and
    // misses.
    const OverlapCase cases[] = {
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        {"sphere near box corner, boxes meet", Box({0, 0, 0}, {1, 1, 1}), Sphere({1.6f, 1.6f, 0}, 0.8f), false},
        {"sphere on box face", Box({0, 0, 0}, {1, 1, 1}), Sphere({1.7f, 0, 0}, 0.8f), true},
        {"sphere beside turned box", Box({0, 0, 0}, {1, 1, 1}, yaw45), Sphere({1.5f, 0, 1.5f}, 0.5f), false},
        {"sphere on turned box corner", Box({0, 0, 0}, {1, 1, 1}, yaw45), Sphere({1.8f, 0, 0}, 0.5f), true},
        {"capsule side on sphere", Capsule({0, 0, 0}, 0.5f, 1), Sphere({0.9f, 0.9f, 0}, 0.5f), true},
        {"capsule end past sphere", Capsule({0, 0, 0}, 0.5f, 1), Sphere({0.8f, 1.8f, 0}, 0.3f), false},
        {"capsules crossed", Capsule({0, 0, 0}, 0.3f, 1, 0), Capsule({0, 0, 0.55f}, 0.3f, 1, 1), true},
        {"capsules parallel apart", Capsule({0, 0, 0}, 0.3f, 1), Capsule({0.61f, 0, 0}, 0.3f, 1), false},
        {"capsule above box edge", Box({0, 0, 0}, {1, 1, 1}), Capsule({1.3f, 1.3f, 0}, 0.4f, 1, 2), false},
        {"capsule on box edge", Box({0, 0, 0}, {1, 1, 1}), Capsule({1.25f, 1.25f, 0}, 0.4f, 1, 2), true},
        {"capsule through box", Box({0, 0, 0}, {1, 1, 1}), Capsule({0, 0, 0}, 0.1f, 3, 0), true},
        {"boxes apart on a diagonal", Box({0, 0, 0}, {1, 1, 1}, yaw45), Box({2.9f, 0, 0}, {1, 1, 1}, yaw45), false},
        {"turned box corner into box", Box({0, 0, 0}, {1, 1, 1}), Box({2.35f, 0, 0}, {1, 1, 1}, yaw45), true},
        {"turned box corner short of box", Box({0, 0, 0}, {1, 1, 1}), Box({2.45f, 0, 0}, {1, 1, 1}, yaw45), false},
    };
    // Overlap does not depend on the order of the two shapes, so both orders must agree.
    for (const auto& c : cases) {
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

// A positive depth is how far the sphere reaches in, a negative one the gap still left. The normal
// is a unit vector leading out of the shape, and is expected for clear spheres too.
struct DepthCase {
    const char* name;
    WorldShape shape;
    Vector3 centre;
    float radius;
    float depth;
    Vector3 normal;
};

// How far a sphere reaches into each kind of volume, and which way is out.
TEST(ShapeOverlap, SphereDepthAndTheWayOut) {
    const Quaternion yaw45 = math::Euler(0, 45, 0);
    const Vector3 diagonal = glm::normalize(Vector3(1, 0, 1));
    // Over the box edge the closest point is (1, 1, 0), sqrt(0.5) from the centre, leaving a depth
    // of 1 - 0.707. With the centre inside, the way out adds up: 0.1 to the face at z = 1 plus the
    // radius 0.5 gives 0.6.
    const DepthCase cases[] = {
        {"into a box face", Box({0, 0, 0}, {1, 1, 1}), {1.5f, 0, 0}, 1, 0.5f, {1, 0, 0}},
        {"over a box edge", Box({0, 0, 0}, {1, 1, 1}), {1.5f, 1.5f, 0}, 1, 1 - std::sqrt(0.5f), {0.7071f, 0.7071f, 0}},
        {"centre inside, out the nearest face", Box({0, 0, 0}, {1, 1, 1}), {0.2f, 0, 0.9f}, 0.5f, 0.6f, {0, 0, 1}},
        {"into a turned box face", Box({0, 0, 0}, {1, 1, 1}, yaw45), diagonal * 1.2f, 0.5f, 0.3f, diagonal},
        {"clear of a sphere", Sphere({0, 0, 0}, 1), {3, 0, 0}, 1, -1, {1, 0, 0}},
        {"beside a capsule", Capsule({0, 0, 0}, 0.5f, 1), {0, 0.5f, 1.2f}, 0.5f, -0.2f, {0, 0, 1}},
        {"past a capsule's end", Capsule({0, 0, 0}, 0.5f, 1), {0, 2.2f, 0}, 0.5f, -0.2f, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        Vector3 normal;
        EXPECT_NEAR(SphereDepth(c.centre, c.radius, c.shape, normal), c.depth, 1e-4f) << c.name;
        // The distance between the two normals checks direction and length at once; its looser
        // tolerance leaves room for the rounded 0.7071.
        EXPECT_NEAR(glm::distance(normal, c.normal), 0, 1e-3f) << c.name;
    }
}

}  // namespace
}  // namespace snowroll::physics
