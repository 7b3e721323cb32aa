/*
 * Sends character movers through small scenes of boxes and checks where they end up, how fast they
 * went, what they touched and whether they stand on ground. A scene is built first; then the mover
 * gets its motion from the fixture's Walk, which takes a displacement per step, or from
 * FallingWalker, which takes a speed and adds falling. Steps advances physics and the checks read
 * the mover's state afterwards. The last test writes a whole run as text and compares two such
 * runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "PhysicsFixture.h"
#include "support/CaseName.h"

namespace snowroll::test {
namespace {

using test::PrintTo;

constexpr float kSpeed = 5.0f;  // units per second, 0.1 per step

// Walks like a racer: a fall move that grows while airborne, then a walk move.
class FallingWalker : public Behaviour {
    SNOWROLL_BEHAVIOUR(FallingWalker)
public:
    Vector3 walk{0};
    float gravity = 0.5f;
    // The drop for one step, not a speed: Move gets it unscaled. With gravity 9.8 and steps of
    // 0.02 it goes -0.196, -0.392, -0.588 while airborne.
    float fall = 0;
    std::vector<bool> groundedTrace;
    void FixedUpdate() override {
        auto* mover = GetComponent<CharacterController>();
        if (!mover || !mover->enabled()) return;
        // Read before this step's moves, so a trace entry tells how the previous moves left the
        // mover, and fall returns to 0 on the step after a landing.
        const bool grounded = mover->isGrounded();
        groundedTrace.push_back(grounded);
        fall = grounded ? 0 : fall - gravity * Time::deltaTime();
        mover->Move({0, fall, 0});
        mover->Move(walk * Time::deltaTime());
    }
};

class CharacterControllerTest : public PhysicsFixture {
public:
    BoxCollider& Floor(Vector3 centre = {0, -0.5f, 0}, Vector3 size = {20, 1, 20}) {
        return Box("Floor", centre, size, false);
    }
};

struct BlockedCase {
    const char* name;
    float wallYaw;  // the wall's face turned from facing the racer; NAN: no wall
    float expectedSpeed;
};

class BlockedMoveTest : public CharacterControllerTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BlockedMoveTest, VelocityIsWhatTheMoveAchievedAlongWalls) {
    const BlockedCase& c = GetParam();
    Floor();
    BoxCollider* wall = nullptr;
    if (!std::isnan(c.wallYaw)) {
        wall = &Box("Wall", {0, 1, 2}, {10, 2, 1}, false);
        wall->transform().SetRotation(math::Euler(0, c.wallYaw, 0));
    }
    auto& racer = Racer("Racer", {0, 0, 0});
    Walk(racer, {0, 0, kSpeed * kStep});
    Steps(40);
    EXPECT_NEAR(glm::length(racer.velocity()), c.expectedSpeed, 0.05f * kSpeed);
    EXPECT_NEAR(racer.velocity().y, 0, 1e-3f);
    if (!wall) return;
    ASSERT_FALSE(racer.contacts().empty());
    EXPECT_EQ(racer.contacts().back().collider.Get(), wall);
    // Never inside the wall: the capsule's axis keeps radius plus most of the skin from its face.
    const Vector3 facing = wall->transform().rotation() * Vector3(0, 0, -1);
    // Distance from the capsule's axis to the wall's face: the offset from the wall's centre along
    // the face's normal, less half the thickness of 1. Head on, the axis halts a skin short of z =
    // 1, giving 2 - 1 - 0.5 = 0.5 plus that skin.
    const float gap = glm::dot(racer.transform().position() - wall->transform().position(), facing) - 0.5f;
    EXPECT_GE(gap, racer.radius + 0.5f * racer.skinWidth);
    EXPECT_LE(gap, racer.radius + 2 * racer.skinWidth);
}

const BlockedCase kBlockedCases[] = {
    {"open ground", NAN, kSpeed},
    {"wall head on", 0, 0},
    {"wall at 45 degrees", 45, std::cos(45 * math::Deg2Rad) * kSpeed},
};

INSTANTIATE_TEST_SUITE_P(Walls, BlockedMoveTest, ::testing::ValuesIn(kBlockedCases), NamedCase());

TEST_F(CharacterControllerTest, SlidesAlongAWallAt45Degrees) {
    Floor();
    Box("Wall", {0, 1, 2}, {10, 2, 1}, false).transform().SetRotation(math::Euler(0, 45, 0));
    auto& racer = Racer("Racer", {0, 0, 0});
    Walk(racer, {0, 0, kSpeed * kStep});
    Steps(40);
    // The face runs along (-1, 0, 1): walking +z, the racer keeps the part of
    // its walk along the face.
    const Vector3 along = glm::normalize(Vector3(-1, 0, 1));
    EXPECT_NEAR(glm::dot(glm::normalize(racer.velocity()), along), 1, 1e-3f);
    // The racer meets the face after about 0.6 units, then gains 0.05 in -x per step: 0.1 * cos 45
    // along the face, times cos 45 again for the x part. Some 34 steps bring it near -1.7.
    EXPECT_LT(racer.transform().position().x, -1.0f);
    EXPECT_NEAR(racer.transform().position().y, 1, 1e-3f);
}

TEST_F(CharacterControllerTest, StopsAgainstAnotherMoverWhichStaysPut) {
    Floor();
    auto& walker = Racer("Walker", {0, 0, 0});
    auto& standing = Racer("Standing", {0, 0, 3});
    Walk(walker, {0, 0, kSpeed * kStep});
    Steps(40);
    const float gap = standing.transform().position().z - walker.transform().position().z - 2 * walker.radius;
    EXPECT_GE(gap, 0);
    EXPECT_LE(gap, 2 * walker.skinWidth);
    EXPECT_EQ(standing.transform().position(), Vector3(0, 1, 3));
    EXPECT_NEAR(glm::length(walker.velocity()), 0, 1e-3f);
    EXPECT_EQ(walker.contacts().back().collider.Get(), &standing);
}

TEST_F(CharacterControllerTest, GroundedOnTheFloorUntilItWalksOffTheEdgeAndFalls) {
    Floor({0, -0.5f, 0}, {10, 1, 10});
    auto& racer = Racer("Racer", {0, 0, 0});
    auto& walker = racer.gameObject().AddComponent<FallingWalker>();
    walker.walk = {kSpeed, 0, 0};
    walker.gravity = 9.8f;

    // The floor ends at x = 5; the capsule's rounded bottom leaves it at 5.5.
    Steps(9);
    EXPECT_TRUE(racer.isGrounded());
    Steps(100);
    const auto& trace = walker.groundedTrace;
    // The index equals the number of grounded readings before the first airborne one. If the racer
    // never leaves the ground, find yields the end and the upper bound below fails.
    const auto firstAir = std::find(trace.begin(), trace.end(), false) - trace.begin();
    // Grounded every step until the edge (no flicker), airborne for good after.
    EXPECT_GE(firstAir, 50);
    // At 0.1 per step the axis passes x = 5 after 50 steps and x = 5.5 after 55; the bounds leave
    // a little room around that.
    EXPECT_LE(firstAir, 58);
    EXPECT_TRUE(std::all_of(trace.begin() + firstAir, trace.end(), [](bool g) { return !g; }));
    EXPECT_LT(racer.transform().position().y, -1.0f);
    EXPECT_FALSE(racer.isGrounded());
}

TEST_F(CharacterControllerTest, LandsOnTheFloorASkinAbove) {
    Floor();
    auto& racer = Racer("Racer", {0, 2.5f, 0});
    // walk stays 0, so it drops straight down. The falls add up to 1.96 after four steps and 2.94
    // after five, so the 2.5 drop ends around the fifth step and the rest show that it stays put.
    racer.gameObject().AddComponent<FallingWalker>().gravity = 9.8f;
    Steps(60);
    EXPECT_TRUE(racer.isGrounded());
    const float feet = racer.transform().position().y - 1;
    EXPECT_GE(feet, 0.5f * racer.skinWidth);
    EXPECT_LE(feet, 1.5f * racer.skinWidth);
}

TEST_F(CharacterControllerTest, TriggersAndItsOwnHierarchyNeverBlock) {
    Floor();
    Box("Zone", {0, 1, 2}, {4, 2, 1}, true);
    auto& racer = Racer("Racer", {0, 0, 0});
    Box("OwnShield", {0, 1, 1}, {2, 2, 0.2f}, false, &racer.gameObject());
    Walk(racer, {0, 0, kSpeed * kStep});
    Steps(30);
    EXPECT_NEAR(racer.transform().position().z, 3.0f, 1e-3f);
    EXPECT_TRUE(racer.contacts().empty());
}

TEST_F(CharacterControllerTest, SwitchedOffItDoesNotMoveAndOnAgainItStartsFromTheTransform) {
    Floor();
    Box("Wall", {0, 1, 12}, {10, 2, 1}, false);
    auto& racer = Racer("Racer", {0, 0, 0});
    racer.SetEnabled(false);
    racer.Move({0, 0, 1});
    EXPECT_EQ(racer.transform().position(), Vector3(0, 1, 0));
    EXPECT_EQ(racer.velocity(), Vector3(0));

    // From here a walk of 3 units would pass the wall's face, so the wall must stop it. A mover
    // resuming from its old place at z = 0 would end near z = 3 instead.
    racer.transform().SetPosition({0, 1, 10});
    racer.SetEnabled(true);
    Walk(racer, {0, 0, kSpeed * kStep});
    Steps(30);
    // Blocked by the wall's near face at z = 11.5.
    EXPECT_NEAR(racer.transform().position().z, 11.5f - racer.radius - racer.skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, AMoveOutsideAPhysicsStepDividesByTheFrameTime) {
    Floor();
    auto& racer = Racer("Racer", {0, 0, 0});
    // Makes the frame time 0.05 for the Move below, which gives 2 units per second; dividing by
    // the physics step of 0.02 would give 5.
    Frames(1, 0.05f);
    racer.Move({0, 0, 0.1f});
    EXPECT_NEAR(racer.velocity().z, 0.1f / 0.05f, 1e-4f);
}

// Three racers with balls weaving through walls, posts and triggers.
std::string RunScenario(CharacterControllerTest& t) {
    t.Floor({0, -0.5f, 0}, {20, 1, 60});
    t.Listen(t.Box("Wall", {-2, 1, 8}, {6, 2, 1}, false).gameObject()).transform().SetRotation(math::Euler(0, 30, 0));
    t.Box("Post", {3, 1, 5}, {1, 2, 1}, false);
    for (int i = 0; i < 4; ++i)
        t.Listen(
            t.Box(("Patch" + std::to_string(i)).c_str(), {0, 0.1f, 3.0f + 3 * i}, {8, 0.2f, 2}, true).gameObject());
    std::vector<CharacterController*> racers;
    const Vector3 walks[] = {{0.5f, 0, 5}, {-1, 0, 4.5f}, {0, 0, 6}};
    for (int i = 0; i < 3; ++i) {
        auto& racer = t.Racer(("Racer" + std::to_string(i)).c_str(), {-2.0f + 2 * i, 0.3f * i, 0});
        t.Listen(racer.gameObject());
        // In units per second, unlike Walk's argument, because FallingWalker scales it by the step
        // time.
        racer.gameObject().AddComponent<FallingWalker>().walk = walks[i];
        GameObject& ball = t.Make(("Ball" + std::to_string(i)).c_str(), &racer.gameObject());
        ball.transform().SetLocalPosition({0, -0.5f, 1.2f});
        ball.AddComponent<SphereCollider>().isTrigger = true;
        t.Listen(ball);
        racers.push_back(&racer);
    }
    std::ostringstream trace;
    for (int step = 0; step < 150; ++step) {
        t.Steps();
        for (auto* racer : racers) {
            const Vector3 p = racer->transform().position();
            char line[128];
            // %a writes a float exactly, in hex, so the traces match only when positions are
            // identical, not just equal after rounding.
            std::snprintf(line, sizeof line, "%a %a %a %d\n", p.x, p.y, p.z, racer->isGrounded() ? 1 : 0);
            trace << line;
        }
        for (const auto& report : t.Take()) trace << report << "\n";
    }
    return trace.str();
}

TEST_F(CharacterControllerTest, TheSameInputTwiceGivesTheSameTrace) {
    const std::string first = RunScenario(*this);
    FreshWorld();
    const std::string second = RunScenario(*this);
    EXPECT_EQ(first, second);
    // Keeps the comparison from passing on two runs in which nothing happened. Patch3 is the
    // farthest patch, at z = 12.
    EXPECT_NE(first.find("enter Patch3"), std::string::npos);
    EXPECT_NE(first.find("Wall enter"), std::string::npos) << "a ball should brush the wall";
}

}  // namespace
}  // namespace snowroll::test
