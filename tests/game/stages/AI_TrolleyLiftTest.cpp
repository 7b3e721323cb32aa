/*
 * Runs a rival through a whole lift ride in simulated time and checks its state at boarding,
 * during the trolley's travel, at the release and afterwards. Each test calls Build, which places
 * the rival and the lift and fills the pointers the helpers read, and then WalkIn, which advances
 * frames until the ride has begun. From there the tests poll with FramesUntil or step by hand,
 * telling the phases apart by the rival's animator, character controller and AIPosition.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/support/PlayerRunnerFixture.h"
#include "game/support/RivalRig.h"
#include "game/support/TrolleyLiftRig.h"
#include "stages/AI_TrolleyConnectorController.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

// A rival's lift on the flat floor: the blue rival stands at z = 0, and its
// stage's entry point lies straight ahead beyond the lift's volume, so once
// its time on the stage is up it walks into the lift.
class AI_TrolleyLiftTest : public test::PlayerRunnerFixture {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
    }

    // The rival's stage records: the stage it starts on, and the next one when asked for.
    void Build(bool nextStage = true, const test::LiftPlan& plan = {}) {
        std::vector<Data> records{test::BuildStageRig({.points = {{0, 0, 1}}, .blue = {0, 0, 12}})};
        if (nextStage) records.push_back(test::BuildStageRig({.points = {{-6, 0, 30}, {6, 0, 30}}}));
        GameObject& level = Make("AIEnvironmentData");
        level.SetActive(false);
        level.AddComponent<AIEnvironmentData>().EnvironmentData = records;
        level.SetActive(true);
        // Points at the component's own copy of the records, which the hand-over test compares
        // targets with; it is valid while the level object lives.
        stages = &level.GetComponent<AIEnvironmentData>()->EnvironmentData;

        lift = &test::BuildLiftRig<AI_TrolleyConnectorController>(plan);
        rival = &test::BuildRivalRig(AI_Type::Blue, 2);
        navigation = rival->inputController.Get();
        Steps(1);
        // Time up on this stage: off to the entry point, through the lift.
        navigation->currentTime = -1;
    }
    GameObject& Trolley() const { return *lift->Trolley; }
    Vector3 TrolleyEnd() const { return lift->TrolleyTarget->transform().localPosition(); }
    Vector3 RivalAt() const { return rival->transform().position(); }
    bool Frozen() const { return !rival->_charController->enabled(); }
    bool Lifting() const { return rival->_animator->GetBool("Lifting"); }
    // OnStage alone is not enough, because the rival is still OnStage while boarding, with Lifting
    // already set. Before the ride this is true as well, so wait on it only after WalkIn.
    bool Released() const { return rival->AIPosition == Position::OnStage && !Lifting(); }

    // Tests the condition before each frame, so one that already holds costs no time, and once
    // more at the end, so one met in the last allowed frame still counts.
    bool FramesUntil(const std::function<bool()>& done, int limit = 1000, float frame = kStep) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1, frame);
        return done();
    }
    void WalkIn() {
        ASSERT_TRUE(FramesUntil([&] { return lift->IsRiding(); }, 200));
    }

    AI_TrolleyConnectorController* lift = nullptr;
    AIController* rival = nullptr;
    AIInputController* navigation = nullptr;
    const std::vector<Data>* stages = nullptr;
};

// The rival's trolley goes out by frames, whatever the physics steps: 15 × frame time each frame.
class AI_TrolleyTravelTest : public AI_TrolleyLiftTest, public ::testing::WithParamInterface<float> {};

TEST_P(AI_TrolleyTravelTest, TheRivalRidesOnTheTrolleyEachFrame) {
    const float frame = GetParam();
    Build();
    // Set by hand so that finding it false after boarding shows the ride cleared it.
    rival->WalkingOverSnow = true;
    WalkIn();
    // Boarding: the ball overhead, no growth; the position changes only with the freeze.
    EXPECT_TRUE(Lifting());
    EXPECT_FALSE(rival->CanGenerateSnowBall);
    EXPECT_FALSE(rival->WalkingOverSnow);
    EXPECT_EQ(rival->AIPosition, Position::OnStage);
    ASSERT_TRUE(FramesUntil([&] { return Frozen(); }, 100, frame));
    EXPECT_EQ(rival->AIPosition, Position::OnConnector);
    EXPECT_EQ(navigation->DragDistance, 0);

    int frames = 0;
    // The exact comparison means the trolley must land on its end, not near it. The cap stops a
    // stuck ride: at 0.01 s a frame moves 0.15, so 400 frames cover 60 units.
    while (Trolley().transform().localPosition() != TrolleyEnd() && frames++ < 400) {
        const Vector3 before = Trolley().transform().localPosition();
        Frames(1, frame);
        const float moved = glm::distance(before, Trolley().transform().localPosition());
        // The last move is cut to what remains: at 0.04 s a full move is 0.6, but with 0.25 left
        // it must be 0.25.
        EXPECT_NEAR(moved, std::min(15 * frame, glm::distance(before, TrolleyEnd())), 1e-4) << "frame " << frames;
        if (Trolley().transform().localPosition() != TrolleyEnd()) {
            EXPECT_EQ(RivalAt(), Trolley().transform().position()) << "frame " << frames;
        }
        EXPECT_TRUE(Frozen());
        EXPECT_EQ(rival->AIPosition, Position::OnConnector);
    }
    EXPECT_EQ(Trolley().transform().localPosition(), TrolleyEnd());
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, AI_TrolleyTravelTest, ::testing::Values(0.01f, 0.02f, 0.04f),
                         [](const auto& testCase) {
                             return "Frame" + std::to_string(static_cast<int>(testCase.param * 1000)) + "ms";
                         });

TEST_F(AI_TrolleyLiftTest, TheRivalIsReleasedOntoTheNextStageTwoFrameEndsAfterLanding) {
    Build();
    rival->MakePlayerSpeedHigh(9);
    WalkIn();
    ASSERT_TRUE(FramesUntil([&] { return Trolley().transform().localPosition() == TrolleyEnd(); }));

    std::vector<bool> moverOn;
    while (!Released() && moverOn.size() < 500) {
        EXPECT_EQ(navigation->stage(), 0);
        Steps(1);
        moverOn.push_back(!Frozen());
    }
    ASSERT_TRUE(Released());
    ASSERT_GE(moverOn.size(), 3u);
    const size_t release = moverOn.size() - 1;
    // The mover comes back two entries before the release: with 10 entries release is 9, so 0 to 6
    // must be off and 7 and 8 on. Adding 2 to i avoids the unsigned wrap that release - 2 could
    // give.
    for (size_t i = 0; i < release; ++i) EXPECT_EQ(moverOn[i], i + 2 >= release) << "frame " << i;
    // Beyond the 0.1, the slack is two steps of walking at 5 units per second, since the mover is
    // on before the release is seen.
    EXPECT_LE(glm::distance(RivalAt(), lift->PlayerTarget->transform().position()), 0.1f + 2 * 5 * kStep);

    EXPECT_TRUE(rival->CanGenerateSnowBall);
    EXPECT_EQ(rival->SnowBall->transform().localPosition(), Vector3(0, 0, 1.2f));
    EXPECT_FLOAT_EQ(rival->currentMoveSpeed(), rival->Speed);
    EXPECT_FALSE(lift->Gate->activeSelf()) << "the rival's ride leaves the gate alone";
    EXPECT_TRUE(FramesUntil([&] { return !lift->IsRiding(); }));
}

struct HandOverCase {
    const char* name;
    // False leaves the rival with a single stage record, so index 1 has no data behind it.
    bool nextStage;
};
void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class AI_TrolleyHandOverTest : public AI_TrolleyLiftTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(AI_TrolleyHandOverTest, TheLiftHandsTheRivalTheNextStage) {
    Build(GetParam().nextStage);
    WalkIn();
    GameObject* entry = navigation->currentTarget.Get();
    ASSERT_EQ(entry, (*stages)[0].BlueEntryPoint.Get());
    ASSERT_TRUE(FramesUntil([&] { return Released(); }));

    EXPECT_EQ(navigation->stage(), 1);
    if (GetParam().nextStage) {
        // Wandering the next stage, towards one of its points.
        ASSERT_TRUE(navigation->currentTarget);
        EXPECT_EQ(navigation->currentTarget->transform().parent(), &(*stages)[1].Points->transform());
        EXPECT_TRUE(navigation->OnStage);
    } else {
        // Past the last stage record the rival keeps its target.
        EXPECT_EQ(navigation->currentTarget.Get(), entry);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, AI_TrolleyHandOverTest,
                         ::testing::Values(HandOverCase{"onto the next stage", true},
                                           HandOverCase{"past the last stage", false}),
                         [](const auto& testCase) { return test::CaseName(testCase.param.name); });

TEST_F(AI_TrolleyLiftTest, LandingInsideTheVolumeStartsNoSecondRide) {
    // A volume 16 long centred on z = 7 spans -1 to 15, long enough to hold the landing spot, so
    // the rival is set down still touching it.
    Build(true, {.volume = {3, 2, 16}, .volumeCenter = {0, 0, 7}});
    WalkIn();
    ASSERT_TRUE(FramesUntil([&] { return Released(); }));
    ASSERT_TRUE(FramesUntil([&] { return !lift->IsRiding(); }, 300));
    // Extra steps after the ride has ended give a second one time to start before the checks.
    Steps(30);
    EXPECT_FALSE(lift->IsRiding());
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(Lifting());
    EXPECT_EQ(rival->AIPosition, Position::OnStage);
    EXPECT_EQ(navigation->stage(), 1) << "one ride, one stage on";
    EXPECT_EQ(Trolley().transform().localPosition(), Vector3(0));
}

}  // namespace
}  // namespace snowroll
