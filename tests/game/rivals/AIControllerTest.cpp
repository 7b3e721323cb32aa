/*
 * Checks the body of a computer-driven rival: ball presence, growth and roll, turning and walking,
 * collisions with a wall, footsteps, falls, poses, speed changes and the throw. The fixture builds
 * a floor, a set of sounds and a rival whose navigation component is disabled, so the walk command
 * in DragDistance and the target in currentTarget keep whatever a test writes. A typical test
 * settles the rival, sets those two values, advances the world by fixed steps and reads the result
 * from the transform, animator or sounds. Steps must follow every change of command, because the
 * body acts on it only when the world advances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/support/PlayerRunnerFixture.h"
#include "game/support/RivalRig.h"

namespace snowroll {
namespace {

// The rival's body on its own: its navigation is switched off, so the tests
// give the walk command and the target by hand.
class AIControllerTest : public test::PlayerRunnerFixture {
protected:
    // The base fixture is set up first because the floor and the sounds are added on top of it.
    // The sounds are kept here so that tests can ask what is playing and how often a sound was
    // started.
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
        sounds = &BuildSounds();
    }
    // Builds the rival and lets it settle on the floor.
    AIController& Rival(float ballSize = 1, float x = 0) {
        AIController& r = test::BuildRivalRig(AI_Type::Blue, ballSize, x);
        // The component stays readable while disabled: the body still takes its command and target
        // from it, but nothing overwrites the values a test puts there.
        r.inputController->SetEnabled(false);
        Steps(10);
        // The size is written again after the settling steps, so a test starts from exactly
        // ballSize whatever those steps did to the ball.
        SetSize(r, ballSize);
        return r;
    }
    static AIInputController& Navigation(AIController& r) { return *r.inputController; }
    // Writes the scale directly, past the 0.3 to 4 clamp of the rival's own size methods and
    // without their particle burst.
    static void SetSize(AIController& r, float size) { r.SnowBall->transform().SetLocalScale(Vector3(size)); }
    static Vector3 Position(const AIController& r) { return r.transform().position(); }
    // The ball mesh's turn about its own x axis, in degrees.
    static float Roll(const AIController& r) {
        // glm::angle gives the amount of turn without its sign or axis. The difference of two
        // readings is therefore a roll only while the ball turns about one axis and stays short of
        // a full turn.
        return glm::degrees(glm::angle(r.SnowBallRenderer->transform().localRotation()));
    }
    GameObject& Target(Vector3 at) {
        GameObject& target = Make("Target");
        target.transform().SetPosition(at);
        return target;
    }

    Sounds* sounds = nullptr;
};

// One starting size and whether a ball of that size counts as present. The limit is strict:
// exactly 1 is still no ball.
struct BallCase {
    float size;
    bool exists;
};

class RivalBallTest : public AIControllerTest, public ::testing::WithParamInterface<BallCase> {};

// Presence drives three things together: the flag, the ball's renderer and the trail. The walk
// animation is on in either case, while animator layer 1 gets weight 0.7 only with a ball.
TEST_P(RivalBallTest, ABallCountsOnlyAboveSizeOne) {
    const BallCase& c = GetParam();
    AIController& rival = Rival(c.size);
    Navigation(rival).DragDistance = 1;
    Steps(1);
    EXPECT_EQ(rival.IsSnowBallExist, c.exists) << c.size;
    EXPECT_EQ(rival.SnowBallRenderer->isVisible(), c.exists) << c.size;
    EXPECT_EQ(rival.trailRenderer->emitting, c.exists) << c.size;
    // Walking with a ball pushes it; without one the pushing pose is off.
    EXPECT_TRUE(rival._animator->GetBool("Walk"));
    EXPECT_FLOAT_EQ(rival._animator->GetLayerWeight(1), c.exists ? 0.7f : 0.0f) << c.size;
}

INSTANTIATE_TEST_SUITE_P(Sizes, RivalBallTest,
                         ::testing::Values(BallCase{0.9f, false}, BallCase{1.0f, false}, BallCase{1.15f, true},
                                           BallCase{3, true}),
                         [](const auto& testCase) {
                             // Test names may not hold a decimal point, so the size is given in
                             // hundredths: 0.9 becomes Size90 and 3 becomes Size300.
                             return "Size" + std::to_string(static_cast<int>(testCase.param.size * 100));
                         });

// The growth in one step is (kStep / 5) * velocityFactor * (4 - size), doubled below size 1, so it
// slows as the ball nears 4. At full speed 0.9 grows at 3.1 * 2 / 5 = 1.24 a second, and 1.1 at
// 2.9 / 5 = 0.58.
TEST_F(AIControllerTest, WalkingGrowsTheBallTwiceAsFastBelowSizeOne) {
    AIController& rival = Rival();
    Navigation(rival).DragDistance = 1;
    Steps(10);  // up to walking speed

    // Sets the size afresh before its single step, so each measurement has a known start and does
    // not carry over growth from the one before.
    auto growthOfOneStepFrom = [&](float size) {
        SetSize(rival, size);
        Steps(1);
        return rival.GetSnowBallSize() - size;
    };
    const float small = growthOfOneStepFrom(0.9f);
    // Growth scales with this factor, so it is read right after the measured step. The check that
    // it exceeds 0.9 shows the rival really was walking; at a factor near 0 the growth comparison
    // would prove little.
    const float v = rival.velocityFactor();
    EXPECT_GT(v, 0.9f);
    EXPECT_NEAR(small, (kStep / 5) * v * (4 - 0.9f) * 2, 1e-5);
    const float large = growthOfOneStepFrom(1.1f);
    EXPECT_NEAR(large, (kStep / 5) * rival.velocityFactor() * (4 - 1.1f), 1e-5);
}

// One size operation with its start, its result and whether the particle burst plays afterwards. A
// plain function pointer is enough for operation because the lambdas below capture nothing.
struct RivalSizeCase {
    const char* name;
    float start;
    void (*operation)(AIController&);
    float expected;
    bool burst;
};

class RivalSizeOperationTest : public AIControllerTest, public ::testing::WithParamInterface<RivalSizeCase> {};

// No step runs between the operation and the checks, so walking growth cannot blur the result.
TEST_P(RivalSizeOperationTest, ChangesEveryAxisWithinTheSizeRange) {
    const RivalSizeCase& c = GetParam();
    AIController& rival = Rival(c.start);
    c.operation(rival);
    const Vector3 scale = rival.SnowBall->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, c.expected);
    EXPECT_FLOAT_EQ(scale.y, c.expected);
    EXPECT_FLOAT_EQ(scale.z, c.expected);
    EXPECT_EQ(rival.SnowBallParticle->isPlaying(), c.burst);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RivalSizeOperationTest,
    ::testing::Values(
        RivalSizeCase{"SmallBreaksUpAtOneOrLess", 1.05f, [](AIController& r) { r.MakeSnowBallSmall(0.1f); }, 0.3f,
                      true},
        RivalSizeCase{"SmallAboveOneOnlyShrinks", 1.15f, [](AIController& r) { r.MakeSnowBallSmall(0.1f); }, 1.05f,
                      true},
        RivalSizeCase{"SubtractionHasNoBreakUpRule", 2, [](AIController& r) { r.SetSnowBallSizeOnSubtraction(1.1f); },
                      0.9f, true},
        RivalSizeCase{"SubtractionClampsAtSmallest", 1.5f, [](AIController& r) { r.SetSnowBallSizeOnSubtraction(2); },
                      0.3f, true},
        RivalSizeCase{"AdditionClampsAtFour", 1.5f, [](AIController& r) { r.SetSnowBallSizeOnAddition(10); }, 4, false},
        RivalSizeCase{"SetClampsAtSmallest", 2, [](AIController& r) { r.SetSnowBallSize(0); }, 0.3f, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AIControllerTest, TurnsTowardsItsTargetByAtMostTenRadiansASecond) {
    AIController& rival = Rival(1.5f);
    AIInputController& navigation = Navigation(rival);
    // A target straight to the right: a quarter turn takes about 0.157 s.
    navigation.currentTarget = &Target(Position(rival) + Vector3(20, 0, 0));
    // With no walk command the turn can be measured alone, from a fixed position.
    navigation.DragDistance = 0;
    Steps(1);
    // Forward is +z at zero yaw, so the angle is taken from z towards x, with x as the first
    // argument of atan2.
    const float yaw = std::atan2(rival.transform().forward().x, rival.transform().forward().z);
    EXPECT_NEAR(yaw, 10 * kStep, 1e-4);
    Steps(10);
    EXPECT_NEAR(rival.transform().forward().x, 1, 1e-5);
    // Standing still it only turns; walking it heads there.
    EXPECT_NEAR(Position(rival).x, 0, 1e-3);
    navigation.DragDistance = 1;
    // One second at the normal speed of 5 covers about 5 units. The slack of 0.3 leaves room for
    // getting up to speed.
    RunFor(1, kStep);
    EXPECT_NEAR(Position(rival).x, 5, 0.3f);
    EXPECT_NEAR(Position(rival).z, 0, 0.05f);
}

// Heading at 45 degrees into a wall whose face is at x = 5.5: the growing
// ball never reaches into it, and the rival slides on along it.
TEST_F(AIControllerTest, HeadingIntoAWallTheBallSlidesAlongItNeverInside) {
    test::BuildRightWall();
    AIController& rival = Rival(2);
    AIInputController& navigation = Navigation(rival);
    // The target is far away on the diagonal, so the rival keeps pressing towards the wall while
    // it slides instead of arriving.
    navigation.currentTarget = &Target(Position(rival) + Vector3(100, 0, 100));
    navigation.DragDistance = 1;
    // The ball is a second collider that the mover carries along with its own body. The ASSERT
    // below guards the loop, which dereferences it on every step.
    const SphereCollider* ball = rival._charController->companion.Get();
    ASSERT_NE(ball, nullptr);
    float closest = 1e9f;
    for (int step = 0; step < 250; ++step) {
        Steps(1);
        const WorldShape sphere = ball->worldShape();
        // The gap between the wall face and the ball's rightmost point. The smallest value over
        // the whole walk is kept, so one step of overlap would be enough to fail.
        closest = std::min(closest, 5.5f - (sphere.position.x + sphere.radius));
    }
    EXPECT_GE(closest, 0.5f * rival._charController->skinWidth);
    // The ball must have grown from 2 past 2.5, which shows that the gap was held while the radius
    // was increasing and not just for a ball of fixed size.
    EXPECT_GT(rival.GetSnowBallSize(), 2.5f);
    EXPECT_GT(Position(rival).z, 10) << "the rival slides on along the wall";
}

// A rival with no ball (size 1 and below) pushes nothing ahead: it walks right up to the wall.
TEST_F(AIControllerTest, WithoutABallTheRivalWalksUpToTheWall) {
    test::BuildRightWall();
    AIController& rival = Rival(0.9f);
    // At 0.9 the walk would otherwise grow the ball past 1, and it would then hold the rival off
    // the wall.
    rival.CanGenerateSnowBall = false;
    AIInputController& navigation = Navigation(rival);
    navigation.currentTarget = &Target(Position(rival) + Vector3(100, 0, 0));
    navigation.DragDistance = 1;
    RunFor(2, kStep);
    EXPECT_FALSE(rival.IsSnowBallExist);
    const CharacterController& mover = *rival._charController;
    // The rival can come no closer than its own radius plus the skin width. Two seconds at speed 5
    // would cover 10 units, more than the 5.5 to the wall, so it has time to get there.
    EXPECT_GE(Position(rival).x, 5.5f - mover.radius - mover.skinWidth - 0.01f);
}

TEST_F(AIControllerTest, WithoutATargetItWalksStraightOn) {
    AIController& rival = Rival(1.5f);
    Navigation(rival).DragDistance = 1;
    RunFor(1, kStep);
    EXPECT_NEAR(Position(rival).z, 5, 0.3f);
    EXPECT_NEAR(Position(rival).x, 0, 1e-3);
}

TEST_F(AIControllerTest, APausedMatchFreezesEveryPartOfTheStep) {
    AIController& rival = Rival(2);
    AIInputController& navigation = Navigation(rival);
    navigation.DragDistance = 1;
    navigation.currentTarget = &Target(Position(rival) + Vector3(20, 0, 0));
    match->GameMode = Mode::Pause;
    const Vector3 before = Position(rival);
    const Quaternion facing = rival.transform().rotation();
    const float roll = Roll(rival);
    // A size of 0.5 is below the presence limit, so a single running step would clear the ball
    // flag and hide the renderer. Both staying on is what shows the step was skipped.
    SetSize(rival, 0.5f);
    Steps(20);
    EXPECT_NEAR(glm::distance(Position(rival), before), 0, 1e-5);
    EXPECT_EQ(rival.transform().rotation(), facing);
    EXPECT_FLOAT_EQ(Roll(rival), roll);
    // Unlike the player's, not even the ball's presence is refreshed.
    EXPECT_TRUE(rival.IsSnowBallExist);
    EXPECT_TRUE(rival.SnowBallRenderer->isVisible());
    EXPECT_FALSE(sounds->IsFootStepSoundPlaying());
}

TEST_F(AIControllerTest, AMoverSwitchedOffFreezesTheWalkButTheBallStillRolls) {
    AIController& rival = Rival(2);
    AIInputController& navigation = Navigation(rival);
    // Cleared beforehand so that the check below can tell whether a step with the mover off
    // switches the walk animation back on.
    rival._animator->SetBool("Walk", false);
    navigation.DragDistance = 1;
    navigation.currentTarget = &Target(Position(rival) + Vector3(20, 0, 0));
    rival._charController->SetEnabled(false);
    const Vector3 before = Position(rival);
    const Quaternion facing = rival.transform().rotation();
    const float roll = Roll(rival);
    Steps(5);
    EXPECT_NEAR(glm::distance(Position(rival), before), 0, 1e-5);
    EXPECT_EQ(rival.transform().rotation(), facing);
    EXPECT_FALSE(rival._animator->GetBool("Walk"));
    EXPECT_FALSE(sounds->IsFootStepSoundPlaying());
    EXPECT_FLOAT_EQ(rival.GetSnowBallSize(), 2);
    // The slowest roll: 0.3 × 200 degrees a second.
    EXPECT_NEAR(Roll(rival) - roll, 5 * 0.3f * 200 * kStep, 1e-3);
}

// Growth is scaled by the velocity factor and so stops at 0, but the roll has a floor of 0.3. A
// standing 1.5 ball turns 0.3 * 200 = 60 degrees a second, and a 0.8 ball 120.
TEST_F(AIControllerTest, StandingStillNeverGrowsTheBallButKeepsRollingIt) {
    for (float size : {1.5f, 0.8f}) {
        AIController& rival = Rival(size);
        Navigation(rival).DragDistance = 0;
        const float roll = Roll(rival);
        Steps(10);
        EXPECT_FLOAT_EQ(rival.GetSnowBallSize(), size);
        EXPECT_FLOAT_EQ(rival.velocityFactor(), 0);
        // Below size 1 the roll is doubled.
        const float expected = 10 * 0.3f * 200 * kStep * (size < 1 ? 2 : 1);
        EXPECT_NEAR(Roll(rival) - roll, expected, 1e-3) << size;
        // Both rivals are built at the same spot, so the first is destroyed and a step run before
        // the loop builds the second.
        GameObject::Destroy(&rival.gameObject());
        Steps(1);
    }
}

TEST_F(AIControllerTest, TheFootstepsFollowTheWalkCommandEachStep) {
    AIController& rival = Rival(1.5f);
    AIInputController& navigation = Navigation(rival);
    navigation.DragDistance = 1;
    Steps(3);
    EXPECT_TRUE(sounds->IsFootStepSoundPlaying());
    // Three walking steps count as one start: the sound is left running, not restarted on every
    // step.
    EXPECT_EQ(sounds->PlayCount("FootStepSound"), 1);
    navigation.DragDistance = 0;
    Steps(1);
    EXPECT_FALSE(sounds->IsFootStepSoundPlaying());
    navigation.DragDistance = 1;
    Steps(1);
    EXPECT_EQ(sounds->PlayCount("FootStepSound"), 2);
    // The rival never touches the player's rolling-snow loop.
    EXPECT_EQ(sounds->PlayCount("SnowSound"), 0);
}

TEST_F(AIControllerTest, ASecondFallWithinTheSecondIsIgnored) {
    AIController& rival = Rival(2);
    AIInputController& navigation = Navigation(rival);
    navigation.DragDistance = 1;
    Steps(5);
    rival.MakeFall();
    EXPECT_TRUE(rival.isAlreadyFallen());
    EXPECT_FLOAT_EQ(rival.GetSnowBallSize(), 0.3f);
    EXPECT_FALSE(rival.Name->enabled());
    // The drag stays with the navigation, and the pushing pose is not touched.
    EXPECT_EQ(navigation.DragDistance, 1);

    const Vector3 lying = Position(rival);
    RunFor(0.5, kStep);
    // This call comes half way through the fall. It must neither play the clash again nor restart
    // the wait: at 1.02 s the rival is up, where a restarted fall would last until about 1.5 s.
    rival.MakeFall();
    EXPECT_EQ(sounds->PlayCount("ClashSound"), 1);
    EXPECT_NEAR(glm::distance(Position(rival), lying), 0, 1e-4);

    RunFor(0.52, kStep);
    EXPECT_FALSE(rival.isAlreadyFallen());
    EXPECT_TRUE(rival.Name->enabled());
    Steps(5);
    EXPECT_GT(glm::distance(Position(rival), lying), 0.1f);
    // It walks on without a ball.
    EXPECT_FALSE(rival.IsSnowBallExist);
    // Once the second is over a fall counts again, so the clash count goes to 2.
    rival.MakeFall();
    EXPECT_EQ(sounds->PlayCount("ClashSound"), 2);
}

TEST_F(AIControllerTest, PosesSetTheirAnimationAndCarryTheBall) {
    AIController& rival = Rival(2);
    Animator& animator = *rival._animator;
    // Raised first so that the dance has a weight to clear. The same is done again below before
    // the fast walk, which also clears it.
    animator.SetLayerWeight(1, 0.7f);
    rival.MakeDance();
    EXPECT_TRUE(animator.GetBool("Win"));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0);

    rival.MakeWalk();
    rival.MakeSnowBallLift();
    EXPECT_TRUE(animator.GetBool("Lifting"));
    EXPECT_FALSE(animator.GetBool("Walk"));
    // The positions are compared exactly and with no step in between, so lifting and lowering
    // place the ball at once. They are local to the rival: above and slightly behind it when
    // lifted, 1.2 ahead when lowered.
    EXPECT_EQ(rival.SnowBall->transform().localPosition(), Vector3(0, 3.56f, -1.02f));
    rival.MakeSnowBallUnLift();
    EXPECT_FALSE(animator.GetBool("Lifting"));
    EXPECT_EQ(rival.SnowBall->transform().localPosition(), Vector3(0, 0, 1.2f));

    animator.SetLayerWeight(1, 0.7f);
    rival.MakeFastWalk();
    EXPECT_TRUE(animator.GetBool("FastWalk"));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0);
    // The fall flag is the animator's "Fall" and nothing else.
    animator.SetLayerWeight(1, 0.7f);
    rival.SetIsAlreadyFallen(true);
    EXPECT_TRUE(animator.GetBool("Fall"));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.7f);
}

// The rival has size 1, which is no ball, and the higher speed still takes effect at once. Going
// back to normal restores 5.
TEST_F(AIControllerTest, SpeedChangesAlwaysApplyAndTheAnimatorPlaysAtDoubleSpeed) {
    AIController& rival = Rival();
    EXPECT_FLOAT_EQ(rival._animator->speed, 2);
    EXPECT_FLOAT_EQ(rival.currentMoveSpeed(), 5);
    rival.MakePlayerSpeedHigh(7.5f);
    EXPECT_FLOAT_EQ(rival.currentMoveSpeed(), 7.5f);
    rival.MakePlayerSpeedNormal();
    EXPECT_FLOAT_EQ(rival.currentMoveSpeed(), 5);
}

TEST_F(AIControllerTest, TheThrowEasesTheBallThirtyUnitsAheadAfterTheSwing) {
    AIController& rival = Rival(2);
    // With the mover off the rival stays put, so the distance the ball covers is due to the throw
    // alone.
    rival._charController->SetEnabled(false);
    const Vector3 start = rival.SnowBall->transform().position();
    rival.StartRoutine(rival.MakeSnowBallThrow());
    // The ball has not moved 1.25 s into the routine. Three seconds later it is between 25 and 30
    // units ahead, because the easing closes in on 30 without having reached it yet.
    RunFor(1.25);
    EXPECT_NEAR(glm::distance(rival.SnowBall->transform().position(), start), 0, 1e-4);
    RunFor(3);
    const Vector3 thrown = rival.SnowBall->transform().position();
    EXPECT_GT(thrown.z - start.z, 25);
    EXPECT_LT(thrown.z - start.z, 30);
    EXPECT_NEAR(thrown.x, start.x, 1e-3);
}

}  // namespace
}  // namespace snowroll
