/*
 * Drives a racer through physics steps and checks how its movement, snowball, animation and timed
 * routines answer to input and match state. Player builds a settled racer with a ball of known
 * size; a test then writes the input controller's values or queues touches, runs steps and
 * compares the outcome with worked-out numbers. The size is the scale of the SnowBall holder, from
 * 0.3, which counts as no ball, up to 4. Timed effects are checked shortly before and shortly
 * after they should end, on the world's clock. A step is 0.02 s, so 50 steps make a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/support/PlayerRunnerFixture.h"
#include "host/render/Camera.h"
#include "player/QuorvelAnimationCharacter.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

using test::PrintTo;

class PlayerControllerTest : public test::PlayerRunnerFixture {
protected:
    // The floor comes first because a racer needs ground to settle on; input and sounds also exist
    // before any racer is built.
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
        input = &BuildInput();
        sounds = &BuildSounds();
    }
    // Builds the racer and lets it settle on the floor.
    PlayerController& Player(float ballSize = 1, float x = 0) {
        PlayerController& p = BuildPlayer(ballSize, x);
        Steps(10);
        // Settling may have changed the ball, so the size is set again and each test starts from
        // exactly the size it asked for.
        SetSize(p, ballSize);
        return p;
    }
    // Writes the holder's scale directly, without the clamping and bursts of the player's own size
    // methods.
    static void SetSize(PlayerController& p, float size) { p.SnowBall->transform().SetLocalScale(Vector3(size)); }
    static Vector3 Position(const PlayerController& p) { return p.transform().position(); }

    InputController* input = nullptr;
    Sounds* sounds = nullptr;
};

TEST_F(PlayerControllerTest, StandingStillNeverGrowsTheBall) {
    PlayerController& player = Player(1.5f);
    input->DragDistance = 0;
    Steps(50);
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), 1.5f);
    EXPECT_FLOAT_EQ(player.velocityFactor(), 0);
}

TEST_F(PlayerControllerTest, WalkingGrowsTheBallTwiceAsFastBelowSizeOne) {
    PlayerController& player = Player();
    input->DragDistance = 1;
    Steps(10);  // up to walking speed

    // Puts the ball at a chosen size, runs one step and returns the growth, so both sizes are
    // measured at walking speed.
    auto growthOfOneStepFrom = [&](float size) {
        SetSize(player, size);
        Steps(1);
        return player.GetSnowBallSize() - size;
    };
    const float small = growthOfOneStepFrom(0.99f);
    const float v = player.velocityFactor();
    EXPECT_GT(v, 0.9f);
    // Growth per step is a fifth of the step time, times the real speed factor, times the distance
    // left to 4, doubled below size 1. At full speed a ball of 0.99 grows by 0.004 * 3.01 * 2 =
    // 0.0241 and one of 1.01 by 0.004 * 2.99 = 0.0120.
    EXPECT_NEAR(small, (kStep / 5) * v * (4 - 0.99f) * 2, 1e-5);
    const float large = growthOfOneStepFrom(1.01f);
    EXPECT_NEAR(large, (kStep / 5) * player.velocityFactor() * (4 - 1.01f), 1e-5);
    EXPECT_NEAR(small / large, 2 * 3.01f / 2.99f, 0.05f);
}

TEST_F(PlayerControllerTest, TheFingerSteersTheRacerAndLiftingItStands) {
    PlayerController& player = Player(0.5f);
    const Vector2 anchor{540, 960};
    const Vector3 start = Position(player);
    Drag(anchor, anchor + Vector2(0, 200));
    RunFor(1, kStep);
    const Vector3 afterUp = Position(player);
    EXPECT_NEAR(afterUp.z - start.z, 5, 0.3f);  // walking speed 5 along the track
    EXPECT_NEAR(afterUp.x, start.x, 1e-3);

    // A drag to the right turns the racer to +x.
    Input::QueueMove(anchor + Vector2(200, 0));
    RunFor(1, kStep);
    const Vector3 afterRight = Position(player);
    EXPECT_NEAR(afterRight.x - afterUp.x, 5, 0.3f);
    // The frame that reads the new drag steps before it, and the step of the
    // turn walks the heading from before the turn: both go the old way.
    EXPECT_NEAR(afterRight.z - afterUp.z, 2 * 5 * kStep, 1e-3);
    EXPECT_NEAR(player.transform().forward().x, 1, 1e-4);

    Release();
    // Two steps let the release be read and the racer come to rest before its size and place are
    // noted.
    Steps(2);
    const float size = player.GetSnowBallSize();
    // From 0.5 the double rate reaches 1 in about 0.4 s; over the remaining 1.6 s the gap to 4
    // shrinks from 3 to about 2.2, which puts the ball near 1.8.
    EXPECT_GT(size, 1.5f);
    const Vector3 released = Position(player);
    Steps(25);
    EXPECT_NEAR(glm::distance(Position(player), released), 0, 1e-4);
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), size);
}

// Steering at 45 degrees into the wall: the growing ball never reaches into
// it, and racer and ball slide on along it, at cos 45 of the walking speed,
// which is all the ball grows by.
TEST_F(PlayerControllerTest, SteeredIntoAWallTheBallSlidesAlongItNeverInside) {
    test::BuildRightWall();
    PlayerController& player = Player(1);
    input->DragDistance = 1;
    // Halfway between straight ahead, 360, and right, 270.
    input->ViewAngle = 315;
    const SphereCollider* ball = player._charController->companion.Get();
    ASSERT_NE(ball, nullptr);
    float closest = 1e9f;
    for (int step = 0; step < 250; ++step) {
        Steps(1);
        const WorldShape sphere = ball->worldShape();
        // The wall's near face is at x = 5.5, so this is the gap to the ball's rightmost point;
        // the smallest one over the whole slide is kept.
        closest = std::min(closest, 5.5f - (sphere.position.x + sphere.radius));
    }
    EXPECT_GE(closest, 0.5f * player._charController->skinWidth);
    EXPECT_GT(player.GetSnowBallSize(), 2.5f);
    const Vector3 velocity = player._charController->velocity();
    EXPECT_NEAR(velocity.z, 5 * std::cos(45 * math::Deg2Rad), 0.05f);
    EXPECT_NEAR(velocity.x, 0, 0.01f);

    const float size = player.GetSnowBallSize();
    Steps(1);
    // The ball is past size 1, so there is no doubling, and the speed along the wall is 0.707 of
    // full. At size 2.6 that makes 0.004 * 0.707 * 1.4 = 0.0040 a step.
    const float along = (kStep / 5) * std::cos(45 * math::Deg2Rad) * (4 - size);
    EXPECT_NEAR(player.GetSnowBallSize() - size, along, 0.02f * along);
}

// With no ball and no growth to bring one back, nothing is pushed ahead: the
// racer walks right up to the wall.
TEST_F(PlayerControllerTest, WithoutABallTheRacerWalksUpToTheWall) {
    test::BuildRightWall();
    PlayerController& player = Player(0.3f);
    player.CanGenerateSnowBall = false;
    input->DragDistance = 1;
    input->ViewAngle = 270;
    // Two seconds at speed 5 would cover 10 units, well beyond the 5.5 to the wall, so it is the
    // wall that stops the racer.
    Steps(100);
    EXPECT_FALSE(player.IsSnowBallExist);
    const CharacterController& mover = *player._charController;
    EXPECT_GE(Position(player).x, 5.5f - mover.radius - mover.skinWidth - 0.01f);
    EXPECT_LE(Position(player).x, 5.5f - mover.radius);
}

TEST_F(PlayerControllerTest, AWalkingBallApproachesTheLargestSizeAndNeverPassesIt) {
    PlayerController& player = Player(0.3f);
    input->DragDistance = 1;
    // Twenty seconds. Above size 1 the gap to 4 shrinks by a factor of e every 5 s, so it falls to
    // about 0.06 without reaching 0.
    Steps(50 * 20);
    EXPECT_GT(player.GetSnowBallSize(), 3.9f);
    EXPECT_LE(player.GetSnowBallSize(), 4.0f);
    EXPECT_TRUE(player.trailRenderer->emitting);
}

// The connectors' switch: still walking, the ball keeps its size and leaves
// no streak until growth is switched back on.
TEST_F(PlayerControllerTest, GrowthAndTrailStopOnTheSwitchAndStartAgain) {
    PlayerController& player = Player(1.5f);
    input->DragDistance = 1;
    Steps(5);
    ASSERT_TRUE(player.trailRenderer->emitting);
    player.StopSnowBallGrowthAndTrail();
    const float size = player.GetSnowBallSize();
    Steps(25);
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), size);
    EXPECT_FALSE(player.trailRenderer->emitting);
    // The racer is still at walking speed, so the constant size comes from the switch and not from
    // standing.
    EXPECT_GT(player.velocityFactor(), 0.9f);

    player.StartSnowBallGrowthAndTrail();
    Steps(1);
    EXPECT_GT(player.GetSnowBallSize(), size);
    EXPECT_TRUE(player.trailRenderer->emitting);
}

// Off the ground the fall value grows by the weak gravity, 0.5 a second, and
// the racer drops by the value itself: 0.01 more on every step, until it lands.
TEST_F(PlayerControllerTest, OffTheGroundTheRacerDropsFasterEachStepUntilItLands) {
    PlayerController& player = Player();
    const float ground = Position(player).y;
    // Five units up. The first 20 steps cover 0.01 * (0 + 1 + ... + 19) = 1.9 of them, and the sum
    // passes 5 with the drop of 0.32, so the 20 steps after that are enough to land.
    player.transform().SetPosition({0, ground + 5, 0});
    std::vector<float> drops;
    for (int step = 0; step < 20; ++step) {
        const float before = Position(player).y;
        Steps(1);
        drops.push_back(before - Position(player).y);
    }
    // The first step still starts from the ground the racer stood on.
    EXPECT_NEAR(drops[0], 0, 1e-4);
    for (size_t step = 1; step < drops.size(); ++step)
        EXPECT_NEAR(drops[step] - drops[step - 1], 0.5f * kStep, 1e-4) << "step " << step;

    Steps(20);
    EXPECT_TRUE(player._charController->isGrounded());
    EXPECT_NEAR(Position(player).y, ground, player._charController->skinWidth);
    const float landed = Position(player).y;
    Steps(10);
    EXPECT_FLOAT_EQ(Position(player).y, landed);
}

TEST_F(PlayerControllerTest, LiftingCarriesTheBallOverheadAndUnliftingPutsItBackInFront) {
    PlayerController& player = Player(2);
    Animator& animator = *player._animator;
    const Transform& holder = player.SnowBall->transform();
    // Set beforehand so that the lift has something to clear; Dragging is prepared the same way
    // for MakeLifting.
    animator.SetBool("Walk", true);
    player.MakeSnowBallLift();
    EXPECT_EQ(holder.localPosition(), Vector3(0, 3.56f, -1.02f));
    EXPECT_TRUE(animator.GetBool("Lifting"));
    EXPECT_FALSE(animator.GetBool("Walk"));

    player.MakeSnowBallUnLift();
    EXPECT_EQ(holder.localPosition(), Vector3(0, 0, 1.2f));
    EXPECT_FALSE(animator.GetBool("Lifting"));

    animator.SetBool("Dragging", true);
    player.MakeLifting();
    EXPECT_EQ(holder.localPosition(), Vector3(0, 3.56f, -1.02f));
    EXPECT_TRUE(animator.GetBool("Lifting"));
    EXPECT_FALSE(animator.GetBool("Dragging"));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 1);
}

TEST_F(PlayerControllerTest, TheNameTagTurnsToTheCamera) {
    PlayerController& player = Player();
    GameObject& camera = Make("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    const Transform& tag = player.Name->transform();
    // Two places on opposite sides of the racer, so a tag with a fixed turn would fail at one of
    // them. A dot product above 0.9999 allows less than one degree.
    for (const Vector3 place : {Vector3(10, 6, -20), Vector3(-15, 2, 30)}) {
        camera.transform().SetPosition(place);
        Steps(1);
        const Vector3 toCamera = glm::normalize(place - tag.position());
        EXPECT_GT(glm::dot(tag.forward(), toCamera), 0.9999f) << "camera at " << place.x << ", " << place.z;
    }
}

struct SpinCase {
    const char* name;
    float ballSize;
    float drag;
    bool canRotate;
    float degreesPerSecond;  // 200 at full speed, at least 60 while moving, twice that below size 1
};

class SpinTest : public PlayerControllerTest, public ::testing::WithParamInterface<SpinCase> {};

// Five steps bring the racer up to speed, then one step's turn is measured: 200 degrees a second
// is 4 degrees a step, the small ball's 400 is 8 and the minimum of 60 is 1.2.
TEST_P(SpinTest, TheBallRollsAboutItsRightAxisWithTheRealSpeed) {
    const SpinCase& c = GetParam();
    PlayerController& player = Player(c.ballSize);
    player.CanRotateSnowBall = c.canRotate;
    input->DragDistance = c.drag;
    Steps(5);
    const Quaternion before = player.SnowBallRenderer->transform().localRotation();
    Steps(1);
    const Quaternion after = player.SnowBallRenderer->transform().localRotation();
    EXPECT_NEAR(math::Angle(before, after), c.degreesPerSecond * kStep, 0.01f);
    // Without a turn the vector part is zero and has no direction to normalise.
    if (c.degreesPerSecond > 0) {
        // The turn from before to after in the ball's own frame. Its vector part points along the
        // axis, and the sign is dropped because either end of the axis will do.
        const Quaternion turn = glm::inverse(before) * after;
        EXPECT_NEAR(std::fabs(glm::normalize(Vector3(turn.x, turn.y, turn.z)).x), 1, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(Spins, SpinTest,
                         ::testing::Values(SpinCase{"walking with a big ball", 1.5f, 1, true, 200},
                                           SpinCase{"walking with a small ball", 0.5f, 1, true, 400},
                                           SpinCase{"creeping still spins at three tenths", 1.5f, 0.1f, true, 60},
                                           SpinCase{"standing", 1.5f, 0, true, 0},
                                           SpinCase{"spin switched off", 1.5f, 1, false, 0}),
                         test::NamedCase());

struct SizeCase {
    const char* name;
    float start;
    void (*operation)(PlayerController&);
    float expected;
    bool burst;
};

class SizeOperationTest : public PlayerControllerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeOperationTest, ChangesEveryAxisWithinTheSizeRange) {
    const SizeCase& c = GetParam();
    PlayerController& player = Player(c.start);
    c.operation(player);
    const Vector3 scale = player.SnowBall->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, c.expected);
    EXPECT_FLOAT_EQ(scale.y, c.expected);
    EXPECT_FLOAT_EQ(scale.z, c.expected);
    // The burst is checked at once, but visibility and trail are brought up to date by the physics
    // step, so one has to run before they are read.
    EXPECT_EQ(player.SnowBallParticle->isPlaying(), c.burst);

    // The next physics step shows the ball exactly while it is above the smallest size.
    Steps(1);
    // Strictly above: at exactly 0.3 the ball is gone.
    const bool exists = c.expected > 0.3f;
    EXPECT_EQ(player.IsSnowBallExist, exists);
    EXPECT_EQ(player.SnowBallRenderer->isVisible(), exists);
    EXPECT_EQ(player.trailRenderer->emitting, exists);
}

// The size after shrinking decides whether the ball breaks up: 1.05 - 0.1 = 0.95 and 1.5 - 0.5 = 1
// fall to 0.3, while 2 - 0.1 = 1.9 stays. Multiplication adds its argument, 1 + 2 = 3. The
// reward's 2.15 is the middle of the range, (0.3 + 4) / 2. Losing snow bursts, gaining it does
// not.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeOperationTest,
    ::testing::Values(
        SizeCase{"SmallBreaksUpAtOneOrLess", 1.05f, [](PlayerController& p) { p.MakeSnowBallSmall(0.1f); }, 0.3f, true},
        SizeCase{"SmallAboveOneOnlyShrinks", 2, [](PlayerController& p) { p.MakeSnowBallSmall(0.1f); }, 1.9f, true},
        SizeCase{"SmallBreaksUpAtExactlyOne", 1.5f, [](PlayerController& p) { p.MakeSnowBallSmall(0.5f); }, 0.3f, true},
        SizeCase{"AdditionClampsAtFour", 1.5f, [](PlayerController& p) { p.SetSnowBallSizeOnAddition(10); }, 4, false},
        SizeCase{"SubtractionClampsAtSmallest", 3, [](PlayerController& p) { p.SetSnowBallSizeOnSubtraction(10); },
                 0.3f, true},
        SizeCase{"MultiplicationAdds", 1, [](PlayerController& p) { p.SetSnowBallSizeOnMultiplication(2); }, 3, false},
        SizeCase{"HalfForReward", 0.5f, [](PlayerController& p) { p.SetHalfSnowBallSizeForReward(); }, 2.15f, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PlayerControllerTest, TheSnowBurstStartsAtTheBallAndOneAndAHalfFurther) {
    PlayerController& player = Player(2);
    player.PlaySnowBallParticles();
    const Vector3 ball = player.SnowBall->transform().position();
    const Vector3 burst = player.SnowBallParticle->transform().position();
    EXPECT_NEAR(burst.x, ball.x, 1e-4);
    EXPECT_NEAR(burst.y, ball.y, 1e-4);
    EXPECT_NEAR(burst.z, ball.z + 1.5f, 1e-4);
    EXPECT_TRUE(player.SnowBallParticle->isPlaying());
}

TEST_F(PlayerControllerTest, ASecondFallWithinTheSecondIsIgnored) {
    PlayerController& player = Player(2);
    input->DragDistance = 1;
    Steps(5);
    // A racer pushing its ball holds layer 1 at 0.7, so the 0 after the fall is a real change.
    ASSERT_FLOAT_EQ(player._animator->GetLayerWeight(1), 0.7f);
    const double fell = world->clock().time;
    player.MakeFall();
    EXPECT_TRUE(player.isAlreadyFallen());
    EXPECT_FLOAT_EQ(player._animator->GetLayerWeight(1), 0);
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), 0.3f);
    EXPECT_FALSE(player.Name->enabled());
    EXPECT_EQ(input->DragDistance, 0);
    EXPECT_TRUE(input->Invalid);

    // Lying down: no movement even when something drives the input.
    input->DragDistance = 1;
    const Vector3 lying = Position(player);
    // Half a second in, another fall must neither sound again nor restart the second of lying
    // down.
    StepUntil(fell + 0.5);
    player.MakeFall();
    EXPECT_EQ(sounds->PlayCount("ClashSound"), 1);
    EXPECT_NEAR(glm::distance(Position(player), lying), 0, 1e-4);

    // Up again one second after the first fall, not the second.
    StepUntil(fell + 1 - kStep);
    EXPECT_TRUE(player.isAlreadyFallen());
    StepUntil(fell + 1 + kStep);
    EXPECT_FALSE(player.isAlreadyFallen());
    EXPECT_TRUE(player.Name->enabled());
    // The drag set while lying is still 1, so the racer walks off without a new press.
    Steps(5);
    EXPECT_GT(glm::distance(Position(player), lying), 0.1f);
}

// A boost multiplies the walking speed of 5 by 1.7 and halves the fill time. A second one leaves
// the speed at 8.5 but halves the time again: 5, 2.5, 1.25, then back through 2.5 to 5 as the two
// end at 15 s and 20 s.
TEST_F(PlayerControllerTest, BoostsStackTheirFillTimeAndIgnoreConnectorSpeeds) {
    PlayerController& player = Player();
    const double t0 = world->clock().time;
    player.StartRoutine(player.MakePlayerSpeedBoostUp());
    EXPECT_TRUE(player.IsSpeedBoosted);
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5 * 1.7f);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 2.5f);

    // A water connector and its exit change nothing while boosted.
    player.MakePlayerSpeedHigh(5 * 1.5f);
    // The connector's 7.5 would have been slower than the boost's 8.5, and its exit would have
    // gone down to 5.
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5 * 1.7f);
    player.MakePlayerSpeedNormal();
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5 * 1.7f);

    StepUntil(t0 + 5);
    EXPECT_TRUE(player._animator->GetBool("FastWalk"));  // the boost shows as a fast walk
    player.StartRoutine(player.MakePlayerSpeedBoostUp());
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5 * 1.7f);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 1.25f);

    // Each boost lasts 15 s and undoes its own halving when it ends.
    StepUntil(t0 + 15 - kStep);
    EXPECT_TRUE(player.IsSpeedBoosted);
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5 * 1.7f);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 1.25f);
    StepUntil(t0 + 15 + kStep);
    EXPECT_FALSE(player.IsSpeedBoosted);
    EXPECT_FALSE(player._animator->GetBool("FastWalk"));
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 2.5f);
    StepUntil(t0 + 20 - kStep);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 2.5f);
    StepUntil(t0 + 20 + kStep);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 5);
}

struct ConnectorCase {
    const char* name;
    int level;
    float startX;
    float centreX;
};

class ConnectorCentringTest : public PlayerControllerTest, public ::testing::WithParamInterface<ConnectorCase> {};

// One step is enough for the whole pull, even from 3 units away. The later nudge of 1.5 must stay
// in place, since it happens on a stage.
TEST_P(ConnectorCentringTest, PullsTheRacerOntoTheConnectorLine) {
    const ConnectorCase& c = GetParam();
    // Set before the racer is built. The level decides which line is the centre: 0 for levels 1
    // and 3, 6 for levels 4 and 9.
    match->SetCurrentlySelectedLevel(c.level);
    PlayerController& player = Player(1, c.startX);
    match->playerPosition = Position::OnConnector;
    Steps(1);
    EXPECT_NEAR(Position(player).x, c.centreX, 0.01f);

    // Back on a stage nothing pulls.
    match->playerPosition = Position::OnStage;
    player.transform().SetPosition(Position(player) + Vector3(1.5f, 0, 0));
    Steps(1);
    EXPECT_NEAR(Position(player).x, c.centreX + 1.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ConnectorCentringTest,
                         ::testing::Values(ConnectorCase{"level 1 from the left onto 0", 1, -3, 0},
                                           ConnectorCase{"level 3 from the right onto 0", 3, 2, 0},
                                           ConnectorCase{"level 4 onto 6", 4, 2, 6},
                                           ConnectorCase{"level 9 onto 6", 9, 0, 6}),
                         test::NamedCase());

struct AnimationCase {
    const char* name;
    float ballSize;
    float drag;
    bool lifting;
    bool walk;
    float layer1;
    bool rollingSnow;
};

class AnimationChoiceTest : public PlayerControllerTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(AnimationChoiceTest, FollowsDriveBallAndCarrying) {
    const AnimationCase& c = GetParam();
    PlayerController& player = Player(c.ballSize);
    player._animator->SetBool("Lifting", c.lifting);
    // Walk, the layer weight and the snow sound all start from values the case does not expect, so
    // each check passes only if the step wrote the value.
    player._animator->SetBool("Walk", !c.walk);
    player._animator->SetLayerWeight(1, 0.5f);
    sounds->OnSnowSound(!c.rollingSnow);
    input->DragDistance = c.drag;
    Steps(1);
    EXPECT_EQ(player._animator->GetBool("Walk"), c.walk);
    EXPECT_FLOAT_EQ(player._animator->GetLayerWeight(1), c.layer1);
    EXPECT_EQ(sounds->IsSnowSoundPlaying(), c.rollingSnow);
    EXPECT_FALSE(player._animator->GetBool("FastWalk"));
}

// Carrying overhead decides the layer first, 1 whether walking or standing. Otherwise pushing a
// ball gives 0.7, and having no ball or no drive gives 0. The snow is heard only in the row where
// a ball is pushed along the ground.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationChoiceTest,
                         ::testing::Values(AnimationCase{"PushingTheBall", 1, 1, false, true, 0.7f, true},
                                           AnimationCase{"CarryingOverhead", 1, 1, true, true, 1, false},
                                           AnimationCase{"DraggingWithNoBall", 0.3f, 1, false, true, 0, false},
                                           AnimationCase{"Standing", 1, 0, false, false, 0, false},
                                           AnimationCase{"StandingWithBallOverhead", 1, 0, true, false, 1, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PlayerControllerTest, OverLavaTheCharacterRidesOnTopOfTheBall) {
    PlayerController& player = Player(2);
    player.WalkingOverSnow = true;
    Steps(1);
    const Bounds ball = player.SnowBallReference->bounds();
    // The character is moved through the animator's transform; the top of the ball is its centre
    // plus the vertical half size.
    const Vector3 character = player._animator->transform().position();
    EXPECT_NEAR(character.x, ball.center.x, 1e-4);
    EXPECT_NEAR(character.y, ball.center.y + ball.extents.y, 1e-4);
    EXPECT_NEAR(character.z, ball.center.z, 1e-4);

    // Without a ball there is nothing to stand on.
    SetSize(player, 0.3f);
    // Size 0.3 means no ball, so the character goes back to its own place under its parent.
    Steps(1);
    EXPECT_EQ(player._animator->transform().localPosition(), Vector3(0));
}

TEST_F(PlayerControllerTest, NothingMovesOrGrowsWhilePausedButTheBallStillHides) {
    PlayerController& player = Player(2);
    input->DragDistance = 1;
    match->GameMode = Mode::Pause;
    const Vector3 before = Position(player);
    // Shrunk after the pause begins: movement and growth are off, yet the steps must still hide
    // the ball.
    SetSize(player, 0.3f);
    Steps(20);
    EXPECT_NEAR(glm::distance(Position(player), before), 0, 1e-4);
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), 0.3f);
    EXPECT_FALSE(player.SnowBallRenderer->isVisible());
}

struct ProtectionCheck {
    double at;
    // CanBreakable is false while a protection holds; colourful means the ball wears ColorfulMat
    // instead of its own material.
    bool breakable, colourful;
};

struct ProtectionCase {
    const char* name;
    // Seconds after t0, in rising order like the checks, because the clock only runs forward and
    // next never steps back.
    std::vector<double> starts;
    std::vector<ProtectionCheck> checks;
};

class ProtectionTest : public PlayerControllerTest, public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(ProtectionTest, EachProtectionEndsAfterTenSecondsWithTheBallsOwnLook) {
    const ProtectionCase& c = GetParam();
    PlayerController& player = Player(2);
    // The look to return to, taken before a protection can change it.
    const Material own = player.SnowBallRenderer->material;
    const double t0 = world->clock().time;
    size_t next = 0;
    for (const ProtectionCheck& check : c.checks) {
        // Starts the protections due by this check, each at its own time, before the clock moves
        // on to the check. With starts at 0 and 5, the check at 5.1 finds the first one running
        // and starts the second at 5.
        for (; next < c.starts.size() && c.starts[next] <= check.at; ++next) {
            StepUntil(t0 + c.starts[next]);
            player.StartRoutine(player.MakeSnowBallProtected());
        }
        StepUntil(t0 + check.at);
        EXPECT_EQ(player.CanBreakable, check.breakable) << c.starts.size() << " protections, at " << check.at;
        EXPECT_EQ(player.SnowBallRenderer->material.name, (check.colourful ? player.ColorfulMat : own).name)
            << c.starts.size() << " protections, at " << check.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Protections, ProtectionTest,
    ::testing::Values(
        ProtectionCase{"one", {0}, {{0.1, false, true}, {9.98, false, true}, {10.02, true, false}}},
        // The second protection keeps the look from before the first; the first still ends at 10 s.
        ProtectionCase{"a second within the first",
                       {0, 5},
                       {{5.1, false, true}, {9.98, false, true}, {10.02, true, false}, {15.1, true, false}}},
        ProtectionCase{"a third within the second",
                       {0, 5, 12},
                       {{12.1, false, true}, {14.98, false, true}, {15.02, true, false}, {22.1, true, false}}}),
    test::NamedCase());

struct ViewPointCase {
    const char* name;
    Vector3 offset;
    Vector3 facing;
};

class ChangeViewAngleTest : public PlayerControllerTest, public ::testing::WithParamInterface<ViewPointCase> {};

// No step runs after the racer has settled; both calls turn it at once.
TEST_P(ChangeViewAngleTest, TurnsTheMoverToFaceThePoint) {
    PlayerController& player = Player();
    player._charController->SetEnabled(false);
    player.ChangeViewAngle(Position(player) + GetParam().offset);
    const Vector3 forward = player.transform().forward();
    EXPECT_NEAR(forward.x, GetParam().facing.x, 1e-4);
    EXPECT_NEAR(forward.z, GetParam().facing.z, 1e-4);
    player.ChangeViewAngleDefault();
    EXPECT_NEAR(player.transform().forward().z, 1, 1e-6);
}

// The last point lies 3 higher, yet the expected facing stays level: 0.707 on x and z, where a
// racer tilting up to it would show 5 / 7.68 = 0.651.
INSTANTIATE_TEST_SUITE_P(
    Points, ChangeViewAngleTest,
    ::testing::Values(ViewPointCase{"ahead", {0, 0, 10}, {0, 0, 1}}, ViewPointCase{"right", {10, 0, 0}, {1, 0, 0}},
                      ViewPointCase{"left", {-10, 0, 0}, {-1, 0, 0}}, ViewPointCase{"behind", {0, 0, -10}, {0, 0, -1}},
                      ViewPointCase{"ahead right and above", {5, 3, 5}, {0.70710678f, 0, 0.70710678f}}),
    test::NamedCase());

// The input asks for a walk to the right, at 270, so an unchanged place and a forward still on +z
// show that none of it was applied.
TEST_F(PlayerControllerTest, AMoverSwitchedOffFreezesMovementAndAnimation) {
    PlayerController& player = Player(2);
    player._charController->SetEnabled(false);
    input->DragDistance = 1;
    input->ViewAngle = 270;
    const Vector3 before = Position(player);
    Steps(10);
    EXPECT_EQ(Position(player), before);
    EXPECT_FALSE(player._animator->GetBool("Walk"));
    EXPECT_NEAR(player.transform().forward().z, 1, 1e-6);
}

struct NormalizeCase {
    const char* name;
    float parentScale;
    float holderScale;
};

class NormalizeTest : public PlayerControllerTest, public ::testing::WithParamInterface<NormalizeCase> {};

// Place and look are read after the racer's scale is set, just before the call. At scale 1 the
// mesh must look the same as before; at scale 2 it comes out twice as large, while the holder
// reads 1 in each case.
TEST_P(NormalizeTest, LeavesTheHolderAtSizeOneAndTheMeshInPlace) {
    const NormalizeCase& c = GetParam();
    PlayerController& player = Player(c.holderScale);
    player.transform().SetLocalScale(Vector3(c.parentScale));
    Transform& mesh = player.SnowBallRenderer->transform();
    const Vector3 place = mesh.position();
    const float look = mesh.lossyScale().x;

    player.NormalizeTheBallScale();
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), 1);
    EXPECT_EQ(mesh.parent(), &player.SnowBall->transform());
    EXPECT_NEAR(glm::distance(mesh.position(), place), 0, 1e-4);
    // The mesh makes up for the holder, and takes on the parent's scale once more.
    EXPECT_NEAR(mesh.lossyScale().x, look * c.parentScale, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Scales, NormalizeTest,
                         ::testing::Values(NormalizeCase{"big ball", 1, 2.5f}, NormalizeCase{"no ball", 1, 0.3f},
                                           NormalizeCase{"racer at scale 2", 2, 1.5f}),
                         test::NamedCase());

TEST_F(PlayerControllerTest, TheThrowEasesTheBallThirtyUnitsAheadAfterTheSwing) {
    PlayerController& player = Player(3);
    auto& thrower = Make("Thrower").AddComponent<QuorvelAnimationCharacter>();
    // A switched-off mover holds the racer still, so the ball's way along z comes from the throw
    // alone.
    player._charController->SetEnabled(false);
    Steps(1);
    const Vector3 start = player.SnowBall->transform().position();

    const double t0 = world->clock().time;
    player.StartRoutine(player.MakeSnowBallThrow());
    // The holder is already at size 1 when StartRoutine returns, before any step has run.
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), 1);
    // The swing takes 1.17 s, which ends on the step at 1.18; the ball leaves 0.1 s later.
    StepUntil(t0 + 1.16);
    EXPECT_FALSE(thrower.isReadyToThrow());
    StepUntil(t0 + 1.18);
    EXPECT_TRUE(thrower.isReadyToThrow());
    StepUntil(t0 + 1.28);
    EXPECT_NEAR(player.SnowBall->transform().position().z, start.z, 1e-4);
    StepUntil(t0 + 1.30);
    // One step after leaving, the ball is already more than a unit ahead: the easing starts fast
    // and slows towards the end.
    EXPECT_GT(player.SnowBall->transform().position().z, start.z + 1);

    RunFor(3, kStep);
    const float z = player.SnowBall->transform().position().z;
    // After 3 s more the ball has covered most of the 30 units but not all, so the throw is still
    // under way and stopping the routines has something to end.
    EXPECT_GT(z, start.z + 25);
    EXPECT_LT(z, start.z + 30);

    // Stopping the player's routines ends the throw where the ball is.
    player.StopAllRoutines();
    Steps(10);
    EXPECT_FLOAT_EQ(player.SnowBall->transform().position().z, z);
}

}  // namespace
}  // namespace snowroll
