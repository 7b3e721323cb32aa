#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace snowroll::test {
namespace {

// Whether the swept capsule lands on a walkable surface, asked the long way.
bool SweptLanding(PhysicsWorld& physics, const CharacterController& mover, const WorldShape& capsule,
                  const Vector3& from, float drop, float minNormalY) {
    SweepHit hit;
    return physics.SweepCapsule(mover, capsule, from, from - math::Up() * drop, hit) && hit.normal.y >= minNormalY;
}

// The ground probe settles plain landings on a box's top face without a
// sweep: across floors tilted and turned, with the capsule over the middle,
// the edges, the gap between two boxes, too high, touching and sunk in, its
// answer is the sweep's.
TEST_F(PhysicsFixture, TheGroundProbeAnswersAsTheSweepDoes) {
    const struct {
        const char* floor;
        Vector3 euler;
    } floors[] = {
        {"level", {0, 0, 0}},
        {"turned", {0, 30, 0}},
        {"gently tilted", {12, 0, 0}},
        {"tilted and turned", {20, 45, 8}},
        {"as steep as the slope limit", {45, 0, 0}},
        {"steeper than the slope limit", {50, 0, 0}},
        {"on its side", {0, 0, 90}},
    };
    const float minNormalY = std::cos(45 * math::Deg2Rad) - 1e-4f;
    const float drop = 0.12f;
    int plain = 0, checked = 0;
    for (const auto& f : floors) {
        SCOPED_TRACE(f.floor);
        FreshWorld();
        auto& mover = Racer("Racer", {0, 0, -40});
        auto& floor = Box("Floor", {0, -0.5f, 0}, {6, 1, 4}, false);
        floor.transform().SetRotation(math::Euler(f.euler));
        Box("Neighbour", {0, -0.5f, 4.02f}, {6, 1, 4}, false);
        Steps();
        WorldShape capsule = mover.worldShape();
        const float toFeet = capsule.halfHeight + capsule.radius;
        for (float x = -3.6f; x <= 3.61f; x += 0.3f)
            for (float z = -2.4f; z <= 2.41f; z += 0.3f)
                for (const float gap : {-0.02f, 0.0f, 0.004f, 0.03f, 0.08f, 0.118f, 0.2f}) {
                    // Feet `gap` above the floor's surface straight below, where the floor is level.
                    const Vector3 from(x, gap + toFeet, z);
                    capsule.position = from;
                    const bool swept = SweptLanding(*physics, mover, capsule, from, drop, minNormalY);
                    EXPECT_EQ(physics->LandsOnWalkable(mover, capsule, from, drop, minNormalY), swept)
                        << "at " << x << ", " << z << ", " << gap << " above";
                    ++checked;
                    plain += swept;
                }
    }
    // The table reaches both answers many times over.
    EXPECT_GT(plain, checked / 10);
    EXPECT_LT(plain, checked - checked / 10);
}

}  // namespace
}  // namespace snowroll::test
