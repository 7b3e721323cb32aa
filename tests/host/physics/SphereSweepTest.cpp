/*
 * Checks the physics world's two sphere queries, the sweep and the deepest overlap, against box
 * walls. A mover is passed to both queries, since its own hierarchy and its layer decide what they
 * may skip. The tests build the scene through the fixture, run a physics step, then ask. Most
 * expected numbers follow from the distance between the sphere's centre and the wall's near face.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "support/CaseName.h"

namespace snowroll::test {
namespace {

using test::PrintTo;

constexpr int kWallLayer = 8;
// Layer masks hold one bit per layer, so layer 8 is bit 8.
constexpr uint32_t kWalls = 1u << kWallLayer;

struct FilterCase {
    const char* name;
    int layer;
    bool trigger;
    bool ownHierarchy;
    int moverLayerIgnoringIt;  // -1: the mover meets every layer
    bool stops;
};

// Joins the physics fixture with a table row, so each row gets a world of its own from SetUp.
class SphereFilterTest : public PhysicsFixture, public ::testing::WithParamInterface<FilterCase> {};

// A sphere of radius 1 swept along +z at a wall whose face is at z = 4.5; the
// same wall decides whether a sphere reaching into it overlaps.
TEST_P(SphereFilterTest, SphereQueriesStopOnlyAtSolidCollidersOnTheMaskedLayers) {
    const FilterCase& c = GetParam();
    auto& mover = Racer("Racer", {0, 0, -5});
    // Layer 3 ignores the wall's layer although the mask still includes it: the mask and the layer
    // pairs both have to let a collider through.
    if (c.moverLayerIgnoringIt >= 0) {
        mover.layer = c.moverLayerIgnoringIt;
        physics->IgnoreLayerCollision(c.moverLayerIgnoringIt, kWallLayer);
    }
    // Only the parent differs for the row under the mover's root; the box is placed through
    // SetPosition after it is parented.
    auto& wall = Box("Wall", {0, 1, 5}, {10, 4, 1}, c.trigger, c.ownHierarchy ? &mover.gameObject() : nullptr);
    wall.layer = c.layer;
    Steps();

    SweepHit hit;
    ASSERT_EQ(physics->SweepSphere(mover, 1, {0, 1, 0}, {0, 1, 10}, kWalls, hit), c.stops);
    SphereOverlap overlap;
    ASSERT_EQ(physics->DeepestOverlap(mover, {0, 1, 4}, 1, kWalls, overlap), c.stops);
    // The expectations below read `hit` and `overlap`, which mean something only when the queries
    // found the wall.
    if (!c.stops) return;
    EXPECT_EQ(hit.collider, &wall);
    // The sphere touches when its centre is one radius short of the face, at z = 3.5, which is
    // 0.35 of the 10 travelled.
    EXPECT_NEAR(hit.fraction, 0.35f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_EQ(overlap.collider, &wall);
    // Centred at z = 4 the sphere reaches z = 5, which is 0.5 past the face at 4.5. The normal
    // points back along -z, toward the sphere.
    EXPECT_NEAR(overlap.depth, 0.5f, 1e-4f);
    EXPECT_NEAR(overlap.normal.z, -1, 1e-4f);
}

// The first row is the one that stops the sphere; each other row changes a single condition of it,
// so a failure points at one filter.
const FilterCase kFilterCases[] = {
    {"solid, on a masked layer", kWallLayer, false, false, -1, true},
    {"solid, on another layer", 0, false, false, -1, false},
    {"a trigger on a masked layer", kWallLayer, true, false, -1, false},
    {"under the mover's own root", kWallLayer, false, true, -1, false},
    {"on a layer the mover's layer ignores", kWallLayer, false, false, 3, false},
};

INSTANTIATE_TEST_SUITE_P(Filters, SphereFilterTest, ::testing::ValuesIn(kFilterCases), NamedCase());

TEST_F(PhysicsFixture, TheDeepestOverlapWinsAndAClearSphereHasNone) {
    auto& mover = Racer("Racer", {0, 0, -5});
    Box("Side", {3, 1, 0}, {1, 4, 20}, false).layer = kWallLayer;  // face at x = 2.5
    auto& end = Box("End", {0, 1, 5}, {20, 4, 1}, false);          // face at z = 4.5
    end.layer = kWallLayer;
    Steps();

    SphereOverlap overlap;
    // The sphere reaches x = 2.8 and z = 4.9: 0.3 into Side and 0.4 into End. Side is created
    // first, so simply returning the first wall found would fail here.
    ASSERT_TRUE(physics->DeepestOverlap(mover, {1.8f, 1, 3.9f}, 1, kWalls, overlap));
    EXPECT_EQ(overlap.collider, &end);
    EXPECT_NEAR(overlap.depth, 0.4f, 1e-4f);
    // Now it reaches x = 2.4 and z = 4.4, 0.1 short of both faces.
    EXPECT_FALSE(physics->DeepestOverlap(mover, {1.4f, 1, 3.4f}, 1, kWalls, overlap));
}

// The sphere queries skip what lies far from them: a wall must be found
// wherever it has gone since it was first placed, however big it is.
TEST_F(PhysicsFixture, SphereQueriesFindAWallWhereverItHasGone) {
    const struct {
        const char* change;
        Vector3 wallAt;  // the middle of the wall's face toward the sweep
        std::function<void(BoxCollider& wall, GameObject& holder)> apply;
    } cases[] = {
        {"left as it was", {0, 1, 4.5f}, [](BoxCollider&, GameObject&) {}},
        {"moved far along the track", {0, 1, 304.5f},
         [](BoxCollider& wall, GameObject&) { wall.transform().SetPosition({0, 1, 305}); }},
        {"moved a long way off", {0, 1, 20004.5f},
         [](BoxCollider& wall, GameObject&) { wall.transform().SetPosition({0, 1, 20005}); }},
        {"moved far sideways by its parent", {-60, 1, 4.5f},
         [](BoxCollider&, GameObject& holder) { holder.transform().SetPosition({-60, 0, 0}); }},
        {"grown wider than the whole track", {0, 1, 4.5f},
         [](BoxCollider& wall, GameObject&) { wall.SetSize({8000, 4, 1}); }},
        {"switched off and on again", {0, 1, 4.5f},
         [](BoxCollider& wall, GameObject&) {
             // No physics step runs between the two calls, so the wall has to be found again after
             // being switched off and on within one frame.
             wall.SetEnabled(false);
             wall.SetEnabled(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        FreshWorld();
        auto& mover = Racer("Racer", {0, 0, -50});
        GameObject& holder = Make("Holder");
        auto& wall = Box("Wall", {0, 1, 5}, {10, 4, 1}, false, &holder);
        wall.layer = kWallLayer;
        // This step comes before the change so that the wall has already been in the world at its
        // first place; without it the case would only test a new wall.
        Steps();
        c.apply(wall, holder);
        Steps();

        // Starting 3.5 before the face, a sphere of radius 1 touches after 2.5 of its 10 units, a
        // fraction of 0.25.
        const Vector3 before = c.wallAt - Vector3(0, 0, 3.5f);
        SweepHit hit;
        ASSERT_TRUE(physics->SweepSphere(mover, 1, before, before + Vector3(0, 0, 10), kWalls, hit));
        EXPECT_EQ(hit.collider, &wall);
        EXPECT_NEAR(hit.fraction, 0.25f, 0.01f);
        SphereOverlap overlap;
        ASSERT_TRUE(physics->DeepestOverlap(mover, c.wallAt - Vector3(0, 0, 0.5f), 1, kWalls, overlap));
        EXPECT_EQ(overlap.collider, &wall);
        EXPECT_NEAR(overlap.depth, 0.5f, 1e-4f);
        // Where it stood before it went, nothing stops a sphere.
        if (c.wallAt != Vector3(0, 1, 4.5f)) {
            // Rows that leave the wall's face at its first place are skipped, because there the
            // wall would rightly be hit.
            EXPECT_FALSE(physics->SweepSphere(mover, 1, {0, 1, 1}, {0, 1, 11}, kWalls, hit));
            EXPECT_FALSE(physics->DeepestOverlap(mover, {0, 1, 4}, 1, kWalls, overlap));
        }
    }
}

}  // namespace
}  // namespace snowroll::test
