/*
 * Checks the transform's axes, angles and placement through parents, then the math helpers and the
 * random ranges. Transforms keep their world values once worked out, so the central tests change a
 * tree in many ways and compare the kept values with ones computed afresh from the locals by the
 * Fresh functions below. Placement tests allow a small tolerance, while the comparisons with fresh
 * values are exact, which works only while both sides do the same operations in the same order.
 */
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

#include "host/core/GameObject.h"
#include "host/core/Random.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

// The tolerance is absolute and applies to each component on its own.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = test::WorldFixture;

TEST_F(TransformTest, YawTurnsForwardTowardRight) {
    auto& o = Make("O");
    // Forward is +z without a rotation, and a quarter turn about y takes it to +x.
    o.transform().SetEulerAngles({0, 90, 0});
    ExpectNear(o.transform().forward(), {1, 0, 0});
    o.transform().SetEulerAngles({90, 0, 0});  // pitch down
    ExpectNear(o.transform().forward(), {0, -1, 0});
    // A quarter turn about z takes the right axis, +x, to +y.
    o.transform().SetEulerAngles({0, 0, 90});
    ExpectNear(o.transform().right(), {0, 1, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTripInZxyOrder) {
    for (const Vector3 e : {Vector3(10, 20, 30), Vector3(350, 270, 5), Vector3(45, 0, 180), Vector3(0, -90, 0)}) {
        SCOPED_TRACE(e.x + e.y + e.z);
        const Quaternion q = math::Euler(e);
        const Vector3 back = math::ToEuler(q);
        // Compares rotations and not the angles, since different angles can describe the same
        // rotation: a yaw of -90 has to come back within 0 to 360.
        EXPECT_LT(math::Angle(q, math::Euler(back)), 0.01f);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] >= 0 && back[i] < 360);
    }
    // Z is applied first, then X, then Y.
    const Quaternion q = math::Euler(30, 40, 50);
    // A quaternion product applies its rightmost factor first, so the turn about z stands last.
    const Quaternion manual =
        math::AngleAxis(40, {0, 1, 0}) * math::AngleAxis(30, {1, 0, 0}) * math::AngleAxis(50, {0, 0, 1});
    EXPECT_LT(math::Angle(q, manual), 0.01f);
}

TEST_F(TransformTest, WorldPlacementThroughParents) {
    auto& parent = Make("P");
    auto& child = Make("C", &parent);
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    // From the child outwards: (0, 0, 1) scaled by 2 is (0, 0, 2), the yaw turns it to (2, 0, 0),
    // and the parent's position makes it (12, 0, 0).
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    child.transform().SetPosition({10, 4, 0});
    // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), the yaw leaves y alone,
    // and halving gives (0, 2, 0).
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPlacement) {
    auto& a = Make("A");
    auto& b = Make("B");
    a.transform().SetPosition({5, 0, 0});
    b.transform().SetPosition({1, 2, 3});
    // Keeping the world place under a parent at x = 5 makes the local position 1 - 5 = -4 in x,
    // which becomes the world position when b is detached below.
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 2, 3});
    EXPECT_EQ(b.parent(), &a);
    b.transform().SetParent(nullptr, false);
    ExpectNear(b.transform().position(), {-4, 2, 3});  // local values kept
    EXPECT_EQ(b.parent(), nullptr);
}

// The world values worked out afresh from the local ones, the way the
// transform first works them out before it keeps them.
glm::mat4 FreshMatrix(const Transform& t) {
    // Scale acts first, then rotation, then translation, and the parent's matrix goes on the left.
    const glm::mat4 m = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                        glm::scale(glm::mat4(1), t.localScale());
    return t.parent() ? FreshMatrix(*t.parent()) * m : m;
}
Quaternion FreshRotation(const Transform& t) {
    // Normalizes at each level below the root; doing so just once at the end could differ in the
    // last bits and fail the exact comparison.
    return t.parent() ? glm::normalize(FreshRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}
// Multiplies the scales component by component and leaves rotations out of account.
Vector3 FreshScale(const Transform& t) { return t.parent() ? FreshScale(*t.parent()) * t.localScale() : t.localScale(); }

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
    auto& top = Make("Top");
    auto& middle = Make("Middle", &top);
    auto& leaf = Make("Leaf", &middle);
    auto& elsewhere = Make("Elsewhere");
    top.transform().SetPosition({1, 2, 3});
    middle.transform().SetLocalEulerAngles({0, 30, 0});
    leaf.transform().SetLocalPosition({0, 0, 2});
    elsewhere.transform().SetPosition({-5, 1, 0});
    elsewhere.transform().SetLocalScale({3, 3, 3});

    // The changes build on each other, in this order: the leaf stays under middle throughout,
    // while middle moves to another parent, to the root and back under top.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"top moves", [&] { top.transform().SetLocalPosition({4, 0, -1}); }},
        {"top turns", [&] { top.transform().SetLocalRotation(math::Euler(10, 20, 30)); }},
        {"top turns in place", [&] { top.transform().Rotate({0, 45, 0}); }},
        {"top grows", [&] { top.transform().SetLocalScale({2, 1, 2}); }},
        {"middle takes a world position", [&] { middle.transform().SetPosition({0, 7, 0}); }},
        {"middle takes a world rotation", [&] { middle.transform().SetRotation(math::Euler(0, 90, 0)); }},
        {"middle copies a placement", [&] { middle.transform().CopyPlacementFrom(elsewhere.transform()); }},
        {"middle changes parent keeping its place", [&] { middle.transform().SetParent(&elsewhere.transform()); }},
        {"middle changes parent keeping its locals",
         [&] { middle.transform().SetParent(&top.transform(), false); }},
        {"middle goes to the root", [&] { middle.transform().SetParent(nullptr, false); }},
        {"middle comes back", [&] { middle.transform().SetParent(&top.transform(), false); }},
        {"leaf moves itself", [&] { leaf.transform().Translate({1, 0, 0}); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        // Read everything first, so each value is kept before the change.
        (void)leaf.transform().worldToLocalMatrix();
        (void)leaf.transform().rotation();
        (void)leaf.transform().lossyScale();
        c.apply();
        const Transform& t = leaf.transform();
        // Compared without a tolerance: a kept value that missed the change would differ here,
        // even by a little.
        EXPECT_EQ(t.localToWorldMatrix(), FreshMatrix(t));
        EXPECT_EQ(t.worldToLocalMatrix(), glm::inverse(FreshMatrix(t)));
        EXPECT_EQ(t.rotation(), FreshRotation(t));
        EXPECT_EQ(t.lossyScale(), FreshScale(t));
        // Works from the parent's matrix and the local position; the 1 as fourth component lets
        // the parent's translation count.
        EXPECT_EQ(t.position(), Vector3(FreshMatrix(*t.parent()) * glm::vec4(t.localPosition(), 1)));
    }
}

TEST_F(TransformTest, ACopiedTreeStandsUnderItsNewParent) {
    auto& original = Make("Original");
    auto& originalChild = Make("Child", &original);
    original.transform().SetPosition({1, 0, 0});
    originalChild.transform().SetLocalPosition({0, 1, 0});
    // Besides checking the place, this read makes the child keep its world values before the copy
    // is taken, so a copy that carried them over would be caught below.
    ExpectNear(originalChild.transform().position(), {1, 1, 0});
    auto& holder = Make("Holder");
    holder.transform().SetPosition({0, 0, 10});
    GameObject& copy = GameObject::Instantiate(original, &holder);
    ASSERT_EQ(copy.childCount(), 1);
    EXPECT_EQ(copy.GetChild(0)->transform().localToWorldMatrix(), FreshMatrix(copy.GetChild(0)->transform()));
    // Copying must leave the original's own values as they were.
    EXPECT_EQ(originalChild.transform().localToWorldMatrix(), FreshMatrix(originalChild.transform()));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& o = Make("O");
    o.transform().SetPosition({0, 5, -10});
    o.transform().LookAt({0, 0, 0});
    // The target less the position is (0, -5, 10), scaled to length 1.
    ExpectNear(o.transform().forward(), glm::normalize(Vector3(0, -5, 10)));
    // Forward alone would also fit an object rolled upside down, so up is checked too.
    EXPECT_GT(o.transform().up().y, 0);
}

TEST(MathTest, MoveAndRotateTowardsLandExactlyOnTheTarget) {
    EXPECT_EQ(math::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
    // 0.9 + 0.3 would overshoot to 1.2, so the result is the target itself.
    EXPECT_EQ(math::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
    // A speed of 100 over 0.02 s is a step of 2; in the next case only 1 is left, less than the
    // step, and the target is returned.
    EXPECT_EQ(math::MoveTowards(Vector3(0), Vector3(0, 0, 12), 100 * 0.02f), Vector3(0, 0, 2));
    EXPECT_EQ(math::MoveTowards(Vector3(0, 0, 11), Vector3(0, 0, 12), 2.0f), Vector3(0, 0, 12));
    const Quaternion to = math::Euler(0, 90, 0);
    // 30 of the 90 degrees are covered, so 60 remain.
    EXPECT_NEAR(math::Angle(math::RotateTowards(Quaternion(1, 0, 0, 0), to, 30), to), 60, 0.01f);
    EXPECT_EQ(math::RotateTowards(to, to, 30), to);
    // Takes the short way across 0: from 350 to 10 is +20, not -340, and the sign turns with the
    // direction.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
}

TEST(RandomTest, IntegerRangeExcludesTheTopAndFloatRangeIncludesBothEnds) {
    Random::InitState(7);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const int v = Random::Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        ++seen[static_cast<size_t>(v - 1)];
    }
    // 3000 draws over three values average 1000 each, so 800 leaves room for chance but not for a
    // value that is missing or clearly rare.
    for (int count : seen) EXPECT_GT(count, 800);
    // An empty range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(0.4f, 0.8f);
        ASSERT_GE(f, 0.4f);
        ASSERT_LE(f, 0.8f);
    }
    // Seeds whose first draw is the lowest and the highest of its 2^24 steps.
    for (const auto& [seed, end] : {std::pair{7343654u, 0.0f}, std::pair{2168589u, 1.0f}}) {
        Random::InitState(seed);
        EXPECT_EQ(Random::Value(), end) << seed;
        // The Value above used up the first draw, so the seed is set again for Range to meet the
        // same extreme.
        Random::InitState(seed);
        EXPECT_EQ(Random::Range(0.4f, 0.8f), end == 0 ? 0.4f : 0.8f) << seed;
    }
    Random::InitState(42);
    const int a = Random::Range(0, 1000000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

}  // namespace
}  // namespace snowroll
