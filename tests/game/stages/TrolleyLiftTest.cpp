/*
 * Takes the player through a ride on a trolley lift and checks each phase: boarding, the trip out,
 * the walk to the step-off spot, the release and the trolley's return. The trip out advances by
 * physics steps while the walk to the spot and the return advance by frames, so the tests vary the
 * frame length and compare the distance covered. SetUp prepares the player but no lift; a test
 * calls Lift with its own plan first, because the helpers that read the trolley, the spot or the
 * ride state need it. WalkIn then brings the player to the point where the ride has begun.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/support/PlayerRunnerFixture.h"
#include "game/support/RivalRig.h"
#include "game/support/TrolleyLiftRig.h"
#include "host/core/Log.h"
#include "stages/CollisionController.h"
#include "stages/TrolleyConnectorController.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

// The player's lift on the flat floor: the player stands at z = 0 facing the
// lift, whose volume it reaches after a few steps of walking.
class TrolleyLiftTest : public test::PlayerRunnerFixture {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
        input = &BuildInput();
        player = &BuildPlayer(1.5f);
        match->playerController = player;
        Steps(10);
    }

    TrolleyConnectorController& Lift(const test::LiftPlan& plan = {}) {
        lift = &test::BuildLiftRig<TrolleyConnectorController>(plan);
        return *lift;
    }
    GameObject& Trolley() const { return *lift->Trolley; }
    // The end is in local coordinates, to be compared with the trolley's local position, whose
    // zero is home. The step-off spot below is in world coordinates, like the player's position.
    Vector3 TrolleyEnd() const { return lift->TrolleyTarget->transform().localPosition(); }
    Vector3 Spot() const { return lift->PlayerTarget->transform().position(); }
    Vector3 PlayerAt() const { return player->transform().position(); }
    // While the lift carries the player its character controller is off, so a disabled controller
    // stands for being held.
    bool Frozen() const { return !player->_charController->enabled(); }
    bool Lifting() const { return player->_animator->GetBool("Lifting"); }

    // The input stays as set, so the player keeps walking until DragDistance goes back to 0. An
    // angle of 0 walks towards +z and 180 walks back.
    void Walk(float viewAngle = 0) {
        input->ViewAngle = viewAngle;
        input->DragDistance = 1;
    }
    // Runs frames until `done` holds, at most `limit` of them; false if it never did.
    bool FramesUntil(const std::function<bool()>& done, int limit = 1000, float frame = kStep) {
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all, and once more after the last frame, so success there still counts.
        for (int i = 0; i < limit && !done(); ++i) Frames(1, frame);
        return done();
    }
    // Walks the player forward into the lift's volume.
    void WalkIn() {
        Walk();
        ASSERT_TRUE(FramesUntil([&] { return lift->IsRiding(); }, 200));
    }
    // Ignored input marks the ride, so this is also true before boarding; ask it only after
    // WalkIn.
    bool Released() const { return !input->noInput; }

    InputController* input = nullptr;
    PlayerController* player = nullptr;
    TrolleyConnectorController* lift = nullptr;
};

// The trolley goes out by physics steps, whatever the frames: 15 × 0.02 per step.
class TrolleyTravelTest : public TrolleyLiftTest, public ::testing::WithParamInterface<float> {};

TEST_P(TrolleyTravelTest, ThePlayerRidesOnTheTrolleyEachPhysicsStepWithGrowthTrailAndRollOff) {
    // Frames of 0.01 s can pass without a physics step, frames of 0.02 s match one and frames of
    // 0.04 s hold two, so a trolley moved by frame time would not fit all three.
    const float frame = GetParam();
    Lift();
    WalkIn();
    // Boarding: the ball overhead, input ignored, the player on the connector.
    EXPECT_TRUE(Lifting());
    EXPECT_TRUE(input->noInput);
    EXPECT_EQ(match->playerPosition, Position::OnConnector);
    ASSERT_TRUE(FramesUntil([&] { return Frozen(); }, 100, frame));
    // Frozen in a frame update, it already takes its first physics step's worth.
    EXPECT_NEAR(glm::length(Trolley().transform().localPosition()), 15 * kStep, 1e-5);

    // Taken once the player is held; neither the ball's size nor its roll may change from here
    // until the trolley arrives.
    const float size = player->GetSnowBallSize();
    const Quaternion roll = player->SnowBallRenderer->transform().localRotation();
    int frames = 0;
    // The limit of 200 frames keeps a stuck trolley from hanging the test; the check after the
    // loop then reports that it never arrived.
    while (Trolley().transform().localPosition() != TrolleyEnd() && frames++ < 200) {
        const Vector3 before = Trolley().transform().localPosition();
        const uint64_t steps = world->clock().physicsSteps;
        Frames(1, frame);
        // Counts the physics steps that really ran in the frame, at 15 × 0.02 = 0.3 each: none
        // gives 0, two give 0.6.
        const float stepped = 0.3f * static_cast<float>(world->clock().physicsSteps - steps);
        const float moved = glm::distance(before, Trolley().transform().localPosition());
        // The last move is cut short at the end point: with 0.1 left the trolley moves 0.1, not
        // 0.3.
        EXPECT_NEAR(moved, std::min(stepped, glm::distance(before, TrolleyEnd())), 1e-4) << "frame " << frames;
        // Once the trolley is there, the player steps off within the same frame.
        if (Trolley().transform().localPosition() != TrolleyEnd()) {
            EXPECT_EQ(PlayerAt(), Trolley().transform().position()) << "frame " << frames;
        }
        EXPECT_FLOAT_EQ(player->GetSnowBallSize(), size);
        EXPECT_FALSE(player->trailRenderer->emitting);
        EXPECT_FALSE(player->CanGenerateSnowBall);
        EXPECT_FALSE(player->CanRotateSnowBall);
        EXPECT_EQ(player->SnowBallRenderer->transform().localRotation(), roll);
        EXPECT_TRUE(Lifting());
        EXPECT_TRUE(input->noInput);
        EXPECT_EQ(match->playerPosition, Position::OnConnector);
    }
    EXPECT_EQ(Trolley().transform().localPosition(), TrolleyEnd());
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, TrolleyTravelTest, ::testing::Values(0.01f, 0.02f, 0.04f),
                         [](const auto& testCase) {
                             return "Frame" + std::to_string(static_cast<int>(testCase.param * 1000)) + "ms";
                         });

TEST_F(TrolleyLiftTest, ThePlayerIsReleasedOnlyWithinReachOfTheSpotAndTwoFrameEndsLater) {
    Lift();
    // Mode and speed are changed before boarding, so that finding XYZ and the normal speed at the
    // end shows that the release sets them.
    input->Make2D();
    player->MakePlayerSpeedHigh(9);
    WalkIn();
    ASSERT_TRUE(FramesUntil([&] { return Trolley().transform().localPosition() == TrolleyEnd(); }));

    // Stepping off: 5 × frame time nearer the spot each frame, still held.
    std::vector<float> distance;
    std::vector<bool> moverOn;
    while (!Released() && distance.size() < 500) {
        // One frame per entry, so the indices of both lists count frames since the trolley
        // arrived.
        Steps(1);
        distance.push_back(glm::distance(PlayerAt(), Spot()));
        moverOn.push_back(!Frozen());
    }
    ASSERT_TRUE(Released());
    ASSERT_GE(distance.size(), 4u);
    const size_t release = distance.size() - 1;
    // Counts back from the release. If it came at index 60, the mover is on again from 58, the
    // player was first within 0.1 of the spot at 57, and at 56 it was still farther away.
    const size_t landing = release - 2;
    EXPECT_LE(distance[landing - 1], 0.1f);
    EXPECT_GT(distance[landing - 2], 0.1f);
    // Well before landing the player covers 5 × 0.02 = 0.1 a frame.
    EXPECT_NEAR(distance[landing - 3] - distance[landing - 2], 5 * kStep, 1e-4);
    // The mover comes back on two frames before input does, so the player can stand on the ground
    // again while still not accepting steering.
    for (size_t i = 0; i < release; ++i) EXPECT_EQ(moverOn[i], i >= landing) << "frame " << i;

    // Released, all at once.
    EXPECT_TRUE(player->CanRotateSnowBall);
    EXPECT_FLOAT_EQ(player->currentMoveSpeed(), player->Speed);
    EXPECT_EQ(input->inputMode, InputMode::XYZ);
    EXPECT_TRUE(player->CanGenerateSnowBall);
    EXPECT_FALSE(Lifting());
    EXPECT_EQ(player->SnowBall->transform().localPosition(), Vector3(0, 0, 1.2f));
    EXPECT_TRUE(lift->Gate->activeSelf());
    EXPECT_EQ(match->playerPosition, Position::OnStage);
}

TEST_F(TrolleyLiftTest, ATrolleyAlreadyAtItsEndSkipsTheTravelAndThePlayerWalksStraightToTheSpot) {
    Lift();
    // Set before boarding, so the ride finds nothing left to travel.
    Trolley().transform().SetLocalPosition(TrolleyEnd());
    WalkIn();
    ASSERT_TRUE(FramesUntil([&] { return Frozen(); }));

    float left = glm::distance(PlayerAt(), Spot());
    // The player is still where it boarded, so the whole way to the spot lies ahead and the loop
    // below has many frames to check.
    ASSERT_GT(left, 5.0f);
    while (!Released() && left > 0.1f) {
        Steps(1);
        const float now = glm::distance(PlayerAt(), Spot());
        // A frame brings the player 5 × 0.02 = 0.1 closer, less when less is left, and the trolley
        // must wait at its end meanwhile.
        EXPECT_NEAR(left - now, std::min(0.1f, left), 1e-4);
        EXPECT_EQ(Trolley().transform().localPosition(), TrolleyEnd());
        left = now;
    }
    EXPECT_TRUE(FramesUntil([&] { return Released(); }, 5));
    EXPECT_TRUE(FramesUntil([&] { return Trolley().transform().localPosition() == Vector3(0); }));
}

TEST_F(TrolleyLiftTest, TheTrolleySlidesHomeByFramesWhileThePlayerAlreadyWalksOn) {
    // A frame of 1/60 s does not match the physics step of 0.02 s. The trolley should move 15 / 60
    // = 0.25 a frame here, which tells frame movement from the 0.3 of a physics step.
    constexpr float kFrame = 1.0f / 60;
    Lift();
    WalkIn();
    ASSERT_TRUE(FramesUntil([&] { return Released(); }));
    // The trolley sets off home in the frame of the release.
    EXPECT_NEAR(glm::distance(Trolley().transform().localPosition(), TrolleyEnd()), 15 * kStep, 1e-4);

    Walk();
    int frames = 0;
    while (lift->IsRiding() && frames++ < 200) {
        const float home = glm::length(Trolley().transform().localPosition());
        const float z = PlayerAt().z;
        const uint64_t steps = world->clock().physicsSteps;
        Frames(1, kFrame);
        EXPECT_NEAR(home - glm::length(Trolley().transform().localPosition()), std::min(15 * kFrame, home), 1e-4);
        // The player walks by physics steps, and at this frame length some frames contain none, so
        // progress is expected just in those that do.
        if (world->clock().physicsSteps > steps) {
            EXPECT_GT(PlayerAt().z, z);
        }
    }
    EXPECT_EQ(Trolley().transform().localPosition(), Vector3(0));
    // Makes sure the loop really watched a long slide and did not end after a few frames.
    EXPECT_GT(frames, 30);
    EXPECT_GT(PlayerAt().z, Spot().z + 2) << "the player walked on while the trolley went home";
}

TEST_F(TrolleyLiftTest, RivalsDoNotChaseThePlayerDuringTheRide) {
    // The first half is a control without a lift: it shows that this rival does chase a player
    // passing by, so that the absence of a chase during the ride means something.
    Make("CollisionController").AddComponent<CollisionController>();
    AIController& rival = test::BuildRivalRig(AI_Type::Blue, 3, 2.6f, 5);
    rival._charController->SetEnabled(false);
    rival.TotalFillTime = 1000;
    GameObject& level = Make("AIEnvironmentData");
    // The level object stays inactive until its stage data is filled in, so it does not start up
    // without it.
    level.SetActive(false);
    level.AddComponent<AIEnvironmentData>().EnvironmentData = {test::BuildStageRig({{{-20, 0, 40}, {20, 0, 40}}})};
    level.SetActive(true);
    AIInputController& navigation = *rival.inputController;
    auto chasing = [&] { return navigation.currentTarget.Get() == &player->gameObject(); };

    // Walking the same way with no lift, the player comes close enough to be chased.
    Walk();
    EXPECT_TRUE(FramesUntil(chasing, 60));

    input->DragDistance = 0;
    player->transform().SetPosition({0, 1.1f, 0});
    // Drops the chase from the control run, with the player back at its start, so that the ride
    // begins with no target.
    navigation.OnBackToStage();
    ASSERT_FALSE(chasing());
    // Past the chase's rationing, which would hold off the next chase by itself.
    Steps(250);
    ASSERT_FALSE(chasing());
    Lift();
    WalkIn();
    // Stops at the release, because from then on the player is back on the stage and may be chased
    // again.
    while (lift->IsRiding() && !Released()) {
        Steps(1);
        ASSERT_FALSE(chasing()) << "at z " << PlayerAt().z;
    }
}

struct SecondEntryCase {
    const char* name;
    test::LiftPlan plan;
    // After the release, the player turns and walks back this way (none: stands).
    bool walkBack;
};
void PrintTo(const SecondEntryCase& c, std::ostream* os) { *os << c.name; }

class TrolleySecondEntryTest : public TrolleyLiftTest, public ::testing::WithParamInterface<SecondEntryCase> {};

TEST_P(TrolleySecondEntryTest, AnEntryBeforeTheTrolleyIsHomeStartsNoSecondRide) {
    const SecondEntryCase& c = GetParam();
    Lift(c.plan);
    WalkIn();
    ASSERT_TRUE(FramesUntil([&] { return Released(); }));
    if (c.walkBack) Walk(180);

    // The player back in the volume while the trolley is still out.
    ASSERT_TRUE(FramesUntil(
        [&] {
            // True once the player, less 0.5 for its body, is short of the volume's far face. For
            // the volume 16 long centred 7 ahead of the lift, that face lies 7 + 8 = 15 ahead.
            return lift->transform().position().z + c.plan.volumeCenter.z + c.plan.volume.z / 2 > PlayerAt().z - 0.5f;
        },
        100));
    // The trolley must still be away from home, or the case would not test an early entry.
    ASSERT_NE(Trolley().transform().localPosition(), Vector3(0));
    // The player stops and stays in the volume while the trolley comes home. Standing there must
    // not start a ride either, neither on arrival nor in the 30 steps after it.
    input->DragDistance = 0;
    ASSERT_TRUE(FramesUntil([&] { return !lift->IsRiding(); }, 300));
    Steps(30);
    EXPECT_FALSE(lift->IsRiding());
    EXPECT_FALSE(input->noInput);
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(Lifting());
    EXPECT_EQ(Trolley().transform().localPosition(), Vector3(0));
}

// A lift whose step-off spot lies inside its own volume: landing there enters it again.
const test::LiftPlan kSpotInsideTheVolume{.volume = {3, 2, 16}, .volumeCenter = {0, 0, 7}};
// A long ride back with the step-off spot just past the volume, so the player can walk back onto the lift.
const test::LiftPlan kSpotBesideTheVolume{.trolleyTarget = {0, 0, 30}, .playerTarget = {0, 1.1f, 6.5f}};

INSTANTIATE_TEST_SUITE_P(Cases, TrolleySecondEntryTest,
                         ::testing::Values(SecondEntryCase{"landing inside the volume", kSpotInsideTheVolume, false},
                                           SecondEntryCase{"walking back while the trolley returns",
                                                           kSpotBesideTheVolume, true}),
                         [](const auto& testCase) { return test::CaseName(testCase.param.name); });

TEST_F(TrolleyLiftTest, EnteringAgainOnceTheTrolleyIsHomeStartsAnotherRide) {
    Lift(kSpotBesideTheVolume);
    WalkIn();
    // Waiting for the whole ride to end, not just for the release, is what separates this test
    // from the early entries above: the same walk back now does start a ride.
    ASSERT_TRUE(FramesUntil([&] { return !lift->IsRiding(); }));
    Walk(180);
    ASSERT_TRUE(FramesUntil([&] { return lift->IsRiding(); }, 100));
    EXPECT_TRUE(input->noInput);
    EXPECT_TRUE(Lifting());
    EXPECT_TRUE(FramesUntil([&] { return Trolley().transform().localPosition() == TrolleyEnd(); }));
}

TEST_F(TrolleyLiftTest, ALiftWithoutItsTrolleyIsNamedInTheLogAndLetsThePlayerWalkThrough) {
    std::vector<std::string> errors;
    const int listener = Log::AddListener([&](const LogLine& line) {
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    });
    // Cleared before the first step, so the lift starts up without a trolley.
    Lift().Trolley = nullptr;
    Walk();
    Steps(60);
    // The listener writes to a local vector, so it is removed before the assertion below can leave
    // the test early.
    Log::RemoveListener(listener);
    // One error in all, although the player has walked into the lift by then: the entry adds no
    // second message.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "TrolleyConnectorController on Lift: no Trolley is set; the lift does not ride");
    EXPECT_FALSE(lift->IsRiding());
    EXPECT_FALSE(input->noInput);
    EXPECT_GT(PlayerAt().z, 5.0f);
}

}  // namespace
}  // namespace snowroll
