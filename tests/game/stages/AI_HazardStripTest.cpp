#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "game/stages/HazardStripRig.h"
#include "game/support/PlayerRunnerFixture.h"
#include "game/support/RivalRig.h"
#include "rivals/AIEnvironmentData.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

using test::kHazardKinds;

// A match in play with the blue rival (no growth, so the tolls show exactly)
// wandering stage 0 at (4.5, 0, 0), whose blue entry point lies in the middle
// of its strip: five patches from z = 5 to z = 15 on the line x = 4. Stage 1
// waits beyond the strip.
class AI_HazardStripTest : public test::PlayerRunnerFixture,
                           public ::testing::WithParamInterface<test::HazardKindCase> {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
        rival = &test::BuildRivalRig(AI_Type::Blue, 2, 4.5f, 0);
        rival->CanGenerateSnowBall = false;
        match->blueAI = rival;
        GameObject& tuning = Make("AIEnvironmentData");
        tuning.SetActive(false);
        level = &tuning.AddComponent<AIEnvironmentData>();
        level->MitigationFactor = 0.5f;
        level->EnemySpeed = 5;
        level->FillSpeed = 1;
        level->EnvironmentData = {
            test::BuildStageRig({.points = {{4.5f, 0, 0}}, .blue = {4, 0, 10}}),
            test::BuildStageRig({.points = {{4, 0, 30}, {8, 0, 34}}, .blue = {4, 0, 60}}),
        };
        tuning.SetActive(true);
    }
    void BuildStrip(bool noStageAhead = false) {
        strip = test::BuildRivalStrip(GetParam(), AI_Type::Blue, {.lineX = 4}, noStageAhead);
        // The level's tuning decides the bite, not the scene's own value.
        strip.connector->MitigationFactor = 3;
    }

    bool StepUntil(const std::function<bool()>& condition, int steps = 1500) {
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            if (condition()) return true;
        }
        return false;
    }
    bool OnConnector() const { return rival->AIPosition == Position::OnConnector; }
    float Z() const { return rival->transform().position().z; }
    float Size() const { return rival->GetSnowBallSize(); }
    AIInputController& Navigation() const { return *rival->inputController; }
    void SetSize(float size) { rival->SnowBall->transform().SetLocalScale(Vector3(size)); }

    AIController* rival = nullptr;
    AIEnvironmentData* level = nullptr;
    test::RivalStrip strip;
};

TEST_P(AI_HazardStripTest, EnteringSendsTheRivalStraightAlongTheLineAtOneAndAHalfTimesItsSpeed) {
    BuildStrip();
    ASSERT_TRUE(StepUntil([&] { return OnConnector(); }));
    EXPECT_FALSE(rival->CanGenerateSnowBall);
    EXPECT_EQ(rival->WalkingOverSnow, GetParam().kind == HazardKind::Lava);
    EXPECT_FALSE(Navigation().currentTarget);
    EXPECT_NEAR(rival->transform().position().x, 4, 1e-4);
    EXPECT_FLOAT_EQ(rival->currentMoveSpeed(), 7.5f);
    const Vector3 forward = rival->transform().forward();
    EXPECT_NEAR(forward.z, 1, 1e-4);
    // It keeps to the line, walking on.
    const float z = Z();
    Steps(5);
    EXPECT_GT(Z(), z + 0.5f);
    EXPECT_NEAR(rival->transform().position().x, 4, 1e-3);
}

TEST_P(AI_HazardStripTest, CrossingPaysEveryPatchTheLastTooAndHandsTheNextStage) {
    struct Case {
        const char* name;
        bool noStageAhead;
    };
    for (const Case& c : {Case{"next stage", false}, Case{"no stage ahead", true}}) {
        SCOPED_TRACE(c.name);
        // A fresh match for each row.
        TearDown();
        SetUp();
        BuildStrip(c.noStageAhead);
        // Crossed the moment the strip turns solid.
        ASSERT_TRUE(StepUntil([&] { return !strip.volume->isTrigger; }));
        EXPECT_GT(Z(), strip.plan.farZ());
        // Five patches at a tenth each: no second-to-last rule for rivals.
        EXPECT_NEAR(Size(), 1.5f, 1e-4);
        EXPECT_EQ(strip.TriggeredRow(), std::vector<bool>(5, true));
        EXPECT_EQ(strip.LitRow(), std::vector<bool>(5, true));
        EXPECT_TRUE(strip.wall->enabled());
        if (c.noStageAhead) {
            // Nothing changes: still on the connector, fast, not growing, walking straight on.
            EXPECT_TRUE(OnConnector());
            EXPECT_FLOAT_EQ(rival->currentMoveSpeed(), 7.5f);
            EXPECT_FALSE(rival->CanGenerateSnowBall);
            EXPECT_FALSE(Navigation().currentTarget);
            EXPECT_EQ(Navigation().stage(), 0);
            EXPECT_EQ(rival->WalkingOverSnow, GetParam().kind == HazardKind::Lava);
        } else {
            EXPECT_FALSE(OnConnector());
            EXPECT_FLOAT_EQ(rival->currentMoveSpeed(), 5);
            EXPECT_TRUE(rival->CanGenerateSnowBall);
            EXPECT_FALSE(rival->WalkingOverSnow);
            EXPECT_EQ(Navigation().stage(), 1);
            EXPECT_TRUE(Navigation().OnStage);
            ASSERT_TRUE(Navigation().currentTarget);
            EXPECT_GT(Navigation().currentTarget->transform().position().z, 25);
        }
    }
}

TEST_P(AI_HazardStripTest, WithoutABallTheRivalTurnsRoundWandersAgainAndLaterPaysOnlyTheUnpaidPatches) {
    // 1.25: 1.15, 1.05, then 0.95, which is no ball; the third patch still lets it through.
    SetSize(1.25f);
    BuildStrip();
    ASSERT_TRUE(StepUntil([&] { return OnConnector(); }));
    float furthest = Z();
    ASSERT_TRUE(StepUntil([&] {
        furthest = std::max(furthest, Z());
        return !OnConnector();
    }));
    EXPECT_NEAR(Size(), 0.3f, 1e-4);
    EXPECT_EQ(strip.TriggeredRow(), (std::vector<bool>{true, true, true, false, false}));
    // The patch it turned round on stays dark.
    EXPECT_EQ(strip.LitRow(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_GT(furthest, strip.plan.entryZ + 3 * strip.plan.patchLength - 1);
    EXPECT_LT(furthest, strip.plan.entryZ + 4 * strip.plan.patchLength);
    // Back on stage 0, wandering with growth and the normal speed; the strip stays open.
    EXPECT_LT(Z(), strip.plan.entryZ);
    EXPECT_EQ(Navigation().stage(), 0);
    EXPECT_TRUE(Navigation().OnStage);
    EXPECT_EQ(Navigation().currentTarget.Get(), level->EnvironmentData[0].Points->GetChild(0));
    EXPECT_TRUE(rival->CanGenerateSnowBall);
    EXPECT_FALSE(rival->WalkingOverSnow);
    EXPECT_FLOAT_EQ(rival->currentMoveSpeed(), 5);
    EXPECT_TRUE(strip.volume->isTrigger);

    // With a ball again it comes back and pays only the last two patches.
    SetSize(2);
    ASSERT_TRUE(StepUntil([&] { return OnConnector(); }));
    const float entered = Size();
    ASSERT_TRUE(StepUntil([&] { return !OnConnector(); }));
    EXPECT_NEAR(entered - Size(), 0.2f, 1e-4);
    EXPECT_EQ(strip.TriggeredRow(), std::vector<bool>(5, true));
    EXPECT_GT(Z(), strip.plan.farZ());
    EXPECT_EQ(Navigation().stage(), 1);
}

TEST_P(AI_HazardStripTest, ACopyServesOnlyItsOwnRival) {
    // The yellow copy in a level without a yellow rival, and blue's own copy.
    test::RivalStrip yellow = test::BuildRivalStrip(GetParam(), AI_Type::Yellow, {.lineX = 4});
    test::RivalStrip blue = test::BuildRivalStrip(GetParam(), AI_Type::Blue, {.lineX = -6});
    PlayerController& player = BuildPlayer(3, -6);
    Steps(1);
    EXPECT_FALSE(yellow.connector->rival());
    EXPECT_EQ(blue.connector->rival(), rival);

    // Blue walking into the yellow copy is not taken onto it.
    Navigation().SetEnabled(false);
    Navigation().DragDistance = 0;
    rival->transform().SetPosition({4, 1.1f, 9});
    // The player walking into blue's copy is left alone.
    player.transform().SetPosition({-6, 1.1f, 9});
    Steps(3);
    EXPECT_FALSE(OnConnector());
    EXPECT_EQ(match->playerPosition, Position::OnStage);
    EXPECT_FLOAT_EQ(player.GetSnowBallSize(), 3);
    EXPECT_EQ(blue.LitRow(), std::vector<bool>(5, false));
    EXPECT_TRUE(blue.volume->isTrigger);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AI_HazardStripTest, ::testing::ValuesIn(kHazardKinds),
                         [](const auto& testCase) { return test::CaseName(testCase.param.name); });

}  // namespace
}  // namespace snowroll
