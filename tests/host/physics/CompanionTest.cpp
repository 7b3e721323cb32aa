#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "host/physics/ShapeOverlap.h"
#include "support/CaseName.h"

namespace snowroll::test {
namespace {

using test::PrintTo;

constexpr int kWallLayer = 8;
constexpr float kStepLength = 0.1f;  // 5 units per second

// Walks its mover by a fixed displacement every step and grows the ball held
// in `holder` by `growth` a step, up to size 4.
class BallPusher : public Behaviour {
    SNOWROLL_BEHAVIOUR(BallPusher)
public:
    Vector3 step{0};
    float growth = 0;
    Ref<GameObject> holder;
    void FixedUpdate() override {
        if (auto* mover = GetComponent<CharacterController>()) mover->Move(step);
        if (holder && growth != 0) {
            Transform& t = holder->transform();
            t.SetLocalScale(Vector3(std::min(4.0f, t.localScale().x + growth)));
        }
    }
};
SNOWROLL_REGISTER(BallPusher, {}, {})

class CompanionTest : public PhysicsFixture {
public:
    void SetUp() override {
        PhysicsFixture::SetUp();
        Floor();
    }
    void Floor() { Box("Floor", {0, -0.5f, 0}, {200, 1, 200}, false); }
    BoxCollider& Wall(const char* name, Vector3 centre, Vector3 size, int layer = kWallLayer) {
        auto& wall = Box(name, centre, size, false);
        wall.layer = layer;
        return wall;
    }
    // A racer pushing a ball the way the game's racers do: the holder stands at
    // the feet 1.2 ahead, its scale is the ball's size, and the sphere sits on
    // the ground in front of it.
    CharacterController& BallRacer(const char* name, Vector3 feet, float size, float yaw = 0) {
        auto& racer = Racer(name, feet);
        racer.transform().SetRotation(math::Euler(0, yaw, 0));
        GameObject& holder = Make("SnowBall", &racer.gameObject());
        holder.transform().SetLocalPosition({0, -1, 1.2f});
        holder.transform().SetLocalScale(Vector3(size));
        auto& sphere = holder.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.center = {0, 0.5f, 0.5f};
        racer.companion = &sphere;
        racer.companionLayers = 1 << kWallLayer;
        return racer;
    }
    BallPusher& Push(CharacterController& racer, Vector3 step, float growth = 0) {
        auto& pusher = racer.gameObject().AddComponent<BallPusher>();
        pusher.step = step;
        pusher.growth = growth;
        pusher.holder = &racer.companion->gameObject();
        return pusher;
    }
    static void Turn(CharacterController& racer, float yaw) { racer.transform().SetRotation(math::Euler(0, yaw, 0)); }
    static void Grow(CharacterController& racer, float size) {
        racer.companion->transform().SetLocalScale(Vector3(size));
    }
    // How far the ball's surface stands from the wall; below 0 inside it.
    static float Gap(const CharacterController& racer, const Collider& wall) {
        const WorldShape ball = racer.companion->worldShape();
        Vector3 normal;
        return -physics::SphereDepth(ball.position, ball.radius, wall.worldShape(), normal);
    }
    void ExpectASkinAway(const CharacterController& racer, const Collider& wall) {
        EXPECT_GE(Gap(racer, wall), 0.5f * racer.skinWidth);
        EXPECT_LE(Gap(racer, wall), 2 * racer.skinWidth);
    }
};

struct HeadOnCase {
    const char* name;
    float size;
    int wallLayer;
    bool carried;
    float stopZ;  // where the racer's centre ends, but for the mover's skin
};

class HeadOnTest : public CompanionTest, public ::testing::WithParamInterface<HeadOnCase> {};

// Walking +z at a wall whose face is at z = 9.59: a carried ball of size s
// reaches 1.2 + s ahead of the racer and stops a skin short of the face.
TEST_P(HeadOnTest, AWallStopsTheBallASkinShortOfItsFace) {
    const HeadOnCase& c = GetParam();
    const float skin = CharacterController().skinWidth;
    auto& wall = Wall("Wall", {0, 2, 10.09f}, {20, 4, 1}, c.wallLayer);
    auto& racer = BallRacer("Racer", {0, 0, 0}, c.size);
    racer.companionActive = c.carried;
    Push(racer, {0, 0, kStepLength});
    Steps(150);
    EXPECT_NEAR(racer.transform().position().z, c.stopZ - skin, 0.02f);
    EXPECT_NEAR(glm::length(racer.velocity()), 0, 1e-3f);
    if (c.carried && c.wallLayer == kWallLayer) {
        ExpectASkinAway(racer, wall);
        ASSERT_FALSE(racer.contacts().empty());
        EXPECT_EQ(racer.contacts().back().collider.Get(), &wall);
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, HeadOnTest,
                         ::testing::Values(HeadOnCase{"size 1", 1, kWallLayer, true, 9.59f - 1.2f - 1},
                                           HeadOnCase{"full size", 4, kWallLayer, true, 9.59f - 1.2f - 4},
                                           HeadOnCase{"wall off the companion's layers", 4, 0, true, 9.59f - 0.5f},
                                           HeadOnCase{"companion not carried", 4, kWallLayer, false, 9.59f - 0.5f}),
                         NamedCase());

// Steering at 45 degrees into a side wall (face at x = 4.5) while the ball
// grows from 1 to 4: every step the ball stays out of the wall, and racer and
// ball slide along it.
TEST_F(CompanionTest, SteeringIntoASideWallTheGrowingBallSlidesAlongIt) {
    auto& wall = Wall("RightWall", {5, 2, 50}, {1, 4, 200});
    auto& racer = BallRacer("Racer", {0, 0, 0}, 1, 45);
    const Vector3 heading = glm::normalize(Vector3(1, 0, 1));
    Push(racer, heading * kStepLength, 0.02f);
    float lowestGap = 1e9f;
    for (int step = 0; step < 300; ++step) {
        Steps();
        lowestGap = std::min(lowestGap, Gap(racer, wall));
    }
    EXPECT_GE(lowestGap, 0);
    ExpectASkinAway(racer, wall);
    EXPECT_FLOAT_EQ(racer.companion->transform().localScale().x, 4);
    // Along the wall at the walk's share along its face.
    EXPECT_NEAR(racer.velocity().z, kStepLength * heading.z / kStep, 0.05f);
    EXPECT_NEAR(racer.velocity().x, 0, 0.01f);
    EXPECT_GT(racer.transform().position().z, 20);
    ASSERT_FALSE(racer.contacts().empty());
    EXPECT_EQ(racer.contacts().back().collider.Get(), &wall);
}

struct ShoveCase {
    const char* name;
    float size;
    float wallX;      // the wall's near face, the racer stands at x = 0 facing +z
    float thickness;  // of the wall
    float yaw;        // the turn towards the wall
    float grownTo;    // 0: no growth
};

class ShoveTest : public CompanionTest, public ::testing::WithParamInterface<ShoveCase> {};

// A turn or a growth puts the ball into a wall; the next move, even one that
// goes nowhere, shoves the racer back until the ball is a skin clear of the
// wall on the racer's side, and the shove is not counted as walking.
TEST_P(ShoveTest, ABallTurnedOrGrownIntoAWallShovesTheRacerBack) {
    const ShoveCase& c = GetParam();
    auto& wall = Wall("Wall", {c.wallX + c.thickness / 2, 2, 0}, {c.thickness, 4, 40});
    auto& racer = BallRacer("Racer", {0, 0, 0}, c.size);
    Steps();
    Turn(racer, c.yaw);
    if (c.grownTo > 0) {
        racer.Move(Vector3(0));
        ASSERT_GE(Gap(racer, wall), 0);
        Grow(racer, c.grownTo);
    }
    ASSERT_LT(Gap(racer, wall), 0) << "the case must start with the ball in the wall";
    racer.Move(Vector3(0));
    ExpectASkinAway(racer, wall);
    EXPECT_LT(racer.companion->worldShape().position.x, c.wallX);
    EXPECT_EQ(racer.velocity(), Vector3(0));
}

INSTANTIATE_TEST_SUITE_P(Walls, ShoveTest,
                         ::testing::Values(ShoveCase{"turned square on, the ball's centre past a thin wall", 4, 1.5f, 1,
                                                     90, 0},
                                           ShoveCase{"turned square on into a thick wall", 4, 1.5f, 6, 90, 0},
                                           ShoveCase{"turned part way", 2, 2, 1, 40, 0},
                                           ShoveCase{"grown against the wall", 2, 2.6f, 1, 90, 3}),
                         NamedCase());

struct StairCase {
    const char* name;
    int layer;
};

class StairTest : public CompanionTest, public ::testing::WithParamInterface<StairCase> {};

// Floors and stairs stay off the walls' layer: the racer climbs a stair whose
// edge the low ball cuts through and walks on. The same stair on the walls'
// layer would hold the ball back.
TEST_P(StairTest, AStairOffTheWallLayerNeverCatchesTheBall) {
    const int layer = GetParam().layer;
    Wall("Stair", {0, 0.1f, 15}, {10, 0.2f, 20}, layer);  // rises at z = 5
    auto& racer = BallRacer("Racer", {0, 0, 0}, 2);
    Push(racer, {0, 0, kStepLength});
    Steps(100);
    if (layer == kWallLayer) {
        EXPECT_LT(racer.transform().position().z, 5 - 1.2f - 1);  // the ball's centre short of the edge
    } else {
        EXPECT_NEAR(racer.transform().position().z, 10, 0.05f);
        EXPECT_NEAR(racer.transform().position().y, 1.2f, 0.1f);  // up on the stair
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, StairTest,
                         ::testing::Values(StairCase{"off the wall layer", 0},
                                           StairCase{"on the wall layer", kWallLayer}),
                         NamedCase());

struct LaneCase {
    const char* name;
    float width;
};

class LaneTest : public CompanionTest, public ::testing::WithParamInterface<LaneCase> {};

// A lane between two walls lets a full-size ball (4 across) through only when
// it is wider than the ball and its skins.
TEST_P(LaneTest, AFullSizeBallPassesALaneWiderThanItself) {
    const float width = GetParam().width;
    const float half = width / 2;
    Wall("LaneLeft", {-half - 0.5f, 2, 15}, {1, 4, 10});
    Wall("LaneRight", {half + 0.5f, 2, 15}, {1, 4, 10});
    auto& racer = BallRacer("Racer", {0, 0, 0}, 4);
    Push(racer, {0, 0, kStepLength});
    Steps(300);
    if (width > 4 + 2 * racer.skinWidth)
        EXPECT_GT(racer.transform().position().z, 20);
    else
        EXPECT_LT(racer.transform().position().z, 10 - 1.2f - 2);  // the ball's middle meets the lane's mouth
}

INSTANTIATE_TEST_SUITE_P(Widths, LaneTest, ::testing::Values(LaneCase{"width 4.3", 4.3f}, LaneCase{"width 3.9", 3.9f}),
                         NamedCase());

TEST_F(CompanionTest, ACopiedRacerCarriesItsOwnBall) {
    auto& racer = BallRacer("Racer", {0, 0, 0}, 2);
    racer.companionLayers = 0x300;
    racer.companionActive = false;
    GameObject& copy = GameObject::Instantiate(racer.gameObject());
    auto* mover = copy.GetComponent<CharacterController>();
    ASSERT_NE(mover, nullptr);
    GameObject* ball = copy.FindChild("SnowBall");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(mover->companion.Get(), ball->GetComponent<SphereCollider>());
    EXPECT_EQ(mover->companionLayers, 0x300);
    EXPECT_FALSE(mover->companionActive);
}

}  // namespace
}  // namespace snowroll::test
