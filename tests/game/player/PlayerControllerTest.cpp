#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/support/PlayerRunnerFixture.h"
#include "player/QuorvelAnimationCharacter.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

class PlayerControllerTest : public test::PlayerRunnerFixture {
protected:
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
        SetSize(p, ballSize);
        return p;
    }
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

    auto growthOfOneStepFrom = [&](float size) {
        SetSize(player, size);
        Steps(1);
        return player.GetSnowBallSize() - size;
    };
    const float small = growthOfOneStepFrom(0.99f);
    const float v = player.velocityFactor();
    EXPECT_GT(v, 0.9f);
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
    EXPECT_NEAR(afterRight.z, afterUp.z, 0.25f);  // the step of the turn still walks the old way
    EXPECT_NEAR(player.transform().forward().x, 1, 1e-4);

    Release();
    Steps(2);
    const float size = player.GetSnowBallSize();
    EXPECT_GT(size, 1.5f);
    const Vector3 released = Position(player);
    Steps(25);
    EXPECT_NEAR(glm::distance(Position(player), released), 0, 1e-4);
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), size);
}

// Steering at 45 degrees into the wall: the growing ball never reaches into
// it, and racer and ball slide on along it.
TEST_F(PlayerControllerTest, SteeredIntoAWallTheBallSlidesAlongItNeverInside) {
    test::BuildRightWall();
    PlayerController& player = Player(1);
    input->DragDistance = 1;
    input->ViewAngle = 315;
    const SphereCollider* ball = player._charController->companion.Get();
    ASSERT_NE(ball, nullptr);
    float closest = 1e9f;
    for (int step = 0; step < 250; ++step) {
        Steps(1);
        const WorldShape sphere = ball->worldShape();
        closest = std::min(closest, 5.5f - (sphere.position.x + sphere.radius));
    }
    EXPECT_GE(closest, 0.5f * player._charController->skinWidth);
    EXPECT_GT(player.GetSnowBallSize(), 2.5f);
    const Vector3 velocity = player._charController->velocity();
    EXPECT_NEAR(velocity.z, 5 * std::cos(45 * math::Deg2Rad), 0.05f);
    EXPECT_NEAR(velocity.x, 0, 0.01f);
}

// With no ball and no growth to bring one back, nothing is pushed ahead: the
// racer walks right up to the wall.
TEST_F(PlayerControllerTest, WithoutABallTheRacerWalksUpToTheWall) {
    test::BuildRightWall();
    PlayerController& player = Player(0.3f);
    player.CanGenerateSnowBall = false;
    input->DragDistance = 1;
    input->ViewAngle = 270;
    Steps(100);
    EXPECT_FALSE(player.IsSnowBallExist);
    const CharacterController& mover = *player._charController;
    EXPECT_GE(Position(player).x, 5.5f - mover.radius - mover.skinWidth - 0.01f);
    EXPECT_LE(Position(player).x, 5.5f - mover.radius);
}

TEST_F(PlayerControllerTest, AWalkingBallApproachesTheLargestSizeAndNeverPassesIt) {
    PlayerController& player = Player(0.3f);
    input->DragDistance = 1;
    Steps(50 * 20);
    EXPECT_GT(player.GetSnowBallSize(), 3.9f);
    EXPECT_LE(player.GetSnowBallSize(), 4.0f);
    EXPECT_TRUE(player.trailRenderer->emitting);
}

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
    EXPECT_EQ(player.SnowBallParticle->isPlaying(), c.burst);

    // The next physics step shows the ball exactly while it is above the smallest size.
    Steps(1);
    const bool exists = c.expected > 0.3f;
    EXPECT_EQ(player.IsSnowBallExist, exists);
    EXPECT_EQ(player.SnowBallRenderer->isVisible(), exists);
    EXPECT_EQ(player.trailRenderer->emitting, exists);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeOperationTest,
    ::testing::Values(
        SizeCase{"SmallBreaksUpAtOneOrLess", 1.05f, [](PlayerController& p) { p.MakeSnowBallSmall(0.1f); }, 0.3f, true},
        SizeCase{"SmallAboveOneOnlyShrinks", 2, [](PlayerController& p) { p.MakeSnowBallSmall(0.1f); }, 1.9f, true},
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
    player.MakeFall();
    EXPECT_TRUE(player.isAlreadyFallen());
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), 0.3f);
    EXPECT_FALSE(player.Name->enabled());
    EXPECT_EQ(input->DragDistance, 0);
    EXPECT_TRUE(input->Invalid);

    // Lying down: no movement even when something drives the input.
    input->DragDistance = 1;
    const Vector3 lying = Position(player);
    RunFor(0.5, kStep);
    player.MakeFall();
    EXPECT_EQ(sounds->PlayCount("ClashSound"), 1);
    EXPECT_NEAR(glm::distance(Position(player), lying), 0, 1e-4);

    // Up again one second after the first fall, not the second.
    RunFor(0.52, kStep);
    EXPECT_FALSE(player.isAlreadyFallen());
    EXPECT_TRUE(player.Name->enabled());
    Steps(5);
    EXPECT_GT(glm::distance(Position(player), lying), 0.1f);
}

TEST_F(PlayerControllerTest, BoostsStackTheirFillTimeAndIgnoreConnectorSpeeds) {
    PlayerController& player = Player();
    player.StartRoutine(player.MakePlayerSpeedBoostUp());
    EXPECT_TRUE(player.IsSpeedBoosted);
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5 * 1.7f);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 2.5f);

    // A water connector and its exit change nothing while boosted.
    player.MakePlayerSpeedHigh(5 * 1.5f);
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5 * 1.7f);
    player.MakePlayerSpeedNormal();
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5 * 1.7f);

    RunFor(5, kStep);
    player.StartRoutine(player.MakePlayerSpeedBoostUp());
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5 * 1.7f);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 1.25f);

    // Each boost undoes its own halving when it ends.
    RunFor(10.02, kStep);
    EXPECT_FALSE(player.IsSpeedBoosted);
    EXPECT_FLOAT_EQ(player.currentMoveSpeed(), 5);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 2.5f);
    RunFor(5, kStep);
    EXPECT_FLOAT_EQ(player.TotalFillTime, 5);
}

struct ConnectorCase {
    int level;
    float startX;
    float centreX;
};

class ConnectorCentringTest : public PlayerControllerTest, public ::testing::WithParamInterface<ConnectorCase> {};

TEST_P(ConnectorCentringTest, PullsTheRacerOntoTheConnectorLine) {
    const ConnectorCase& c = GetParam();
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
                         ::testing::Values(ConnectorCase{1, -3, 0}, ConnectorCase{3, 2, 0}, ConnectorCase{4, 2, 6},
                                           ConnectorCase{9, 0, 6}));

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
    const Vector3 character = player._animator->transform().position();
    EXPECT_NEAR(character.x, ball.center.x, 1e-4);
    EXPECT_NEAR(character.y, ball.center.y + ball.extents.y, 1e-4);
    EXPECT_NEAR(character.z, ball.center.z, 1e-4);

    // Without a ball there is nothing to stand on.
    SetSize(player, 0.3f);
    Steps(1);
    EXPECT_EQ(player._animator->transform().localPosition(), Vector3(0));
}

TEST_F(PlayerControllerTest, NothingMovesOrGrowsWhilePausedButTheBallStillHides) {
    PlayerController& player = Player(2);
    input->DragDistance = 1;
    match->GameMode = Mode::Pause;
    const Vector3 before = Position(player);
    SetSize(player, 0.3f);
    Steps(20);
    EXPECT_NEAR(glm::distance(Position(player), before), 0, 1e-4);
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), 0.3f);
    EXPECT_FALSE(player.SnowBallRenderer->isVisible());
}

struct ProtectionCheck {
    double at;
    bool breakable, colourful;
};

struct ProtectionCase {
    const char* name;
    std::vector<double> starts;
    std::vector<ProtectionCheck> checks;
};

class ProtectionTest : public PlayerControllerTest, public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(ProtectionTest, EachProtectionEndsAfterTenSecondsWithTheBallsOwnLook) {
    const ProtectionCase& c = GetParam();
    PlayerController& player = Player(2);
    const Material own = player.SnowBallRenderer->material;
    const double t0 = world->clock().time;
    size_t next = 0;
    for (const ProtectionCheck& check : c.checks) {
        for (; next < c.starts.size() && c.starts[next] <= check.at; ++next) {
            RunFor(t0 + c.starts[next] - world->clock().time, kStep);
            player.StartRoutine(player.MakeSnowBallProtected());
        }
        RunFor(t0 + check.at - world->clock().time, kStep);
        EXPECT_EQ(player.CanBreakable, check.breakable) << c.starts.size() << " protections, at " << check.at;
        EXPECT_EQ(player.SnowBallRenderer->material.name, (check.colourful ? player.ColorfulMat : own).name)
            << c.starts.size() << " protections, at " << check.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Protections, ProtectionTest,
    ::testing::Values(
        ProtectionCase{"one", {0}, {{0.1, false, true}, {9.9, false, true}, {10.1, true, false}}},
        // The second protection keeps the look from before the first; the first still ends at 10 s.
        ProtectionCase{"a second within the first",
                       {0, 5},
                       {{5.1, false, true}, {9.9, false, true}, {10.1, true, false}, {15.1, true, false}}},
        ProtectionCase{
            "a third within the second", {0, 5, 12}, {{12.1, false, true}, {15.1, true, false}, {22.1, true, false}}}),
    test::NamedCase());

struct ViewPointCase {
    Vector3 offset;
    Vector3 facing;
};

class ChangeViewAngleTest : public PlayerControllerTest, public ::testing::WithParamInterface<ViewPointCase> {};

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

INSTANTIATE_TEST_SUITE_P(Points, ChangeViewAngleTest,
                         ::testing::Values(ViewPointCase{{0, 0, 10}, {0, 0, 1}}, ViewPointCase{{10, 0, 0}, {1, 0, 0}},
                                           ViewPointCase{{-10, 0, 0}, {-1, 0, 0}},
                                           ViewPointCase{{0, 0, -10}, {0, 0, -1}},
                                           ViewPointCase{{5, 3, 5}, {0.70710678f, 0, 0.70710678f}}));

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
    float parentScale;
    float holderScale;
};

class NormalizeTest : public PlayerControllerTest, public ::testing::WithParamInterface<NormalizeCase> {};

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
                         ::testing::Values(NormalizeCase{1, 2.5f}, NormalizeCase{1, 0.3f}, NormalizeCase{2, 1.5f}));

TEST_F(PlayerControllerTest, TheThrowEasesTheBallThirtyUnitsAheadAfterTheSwing) {
    PlayerController& player = Player(3);
    auto& thrower = Make("Thrower").AddComponent<QuorvelAnimationCharacter>();
    player._charController->SetEnabled(false);
    Steps(1);
    const Vector3 start = player.SnowBall->transform().position();

    player.StartRoutine(player.MakeSnowBallThrow());
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), 1);
    RunFor(1.1, kStep);
    EXPECT_FALSE(thrower.isReadyToThrow());
    EXPECT_NEAR(player.SnowBall->transform().position().z, start.z, 1e-4);
    RunFor(0.1, kStep);
    EXPECT_TRUE(thrower.isReadyToThrow());

    RunFor(3, kStep);
    const float z = player.SnowBall->transform().position().z;
    EXPECT_GT(z, start.z + 25);
    EXPECT_LT(z, start.z + 30);

    // Stopping the player's routines ends the throw where the ball is.
    player.StopAllRoutines();
    Steps(10);
    EXPECT_FLOAT_EQ(player.SnowBall->transform().position().z, z);
}

}  // namespace
}  // namespace snowroll
