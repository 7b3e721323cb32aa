#include <gtest/gtest.h>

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

TEST(HazardSideTest, TheSideIsTheNearerCornerAndATieCountsAsCrossed) {
    // A box from (-1.5, 0, 5) to (1.5, 2, 15): the entry at its smallest corner.
    const Bounds volume{{0, 1, 10}, {1.5f, 1, 5}};
    struct Case {
        const char* name;
        Vector3 position;
        side expected;
    };
    for (const Case& c :
         {Case{"behind the entry", {0, 1, 4}, side::Rear}, Case{"beyond the far end", {0, 1, 16}, side::Front},
          Case{"just short of halfway", {0, 1, 9.99f}, side::Rear}, Case{"the middle", {0, 1, 10}, side::Front},
          // (0, 5, -1) is square to the diagonal (3, 2, 10): as far from either corner.
          Case{"above the strip, as far from either corner", {0, 6, 9}, side::Front},
          Case{"above the strip, nearer the entry", {0, 6, 8}, side::Rear}})
        EXPECT_EQ(SideLeftBy(volume, c.position), c.expected) << c.name;
}

// A match in play on level 1 with the player (ball 3), the steering input, the
// sound manager, the level's tuning and a strip of five patches from z = 5 to
// z = 15 on the line x = 0. The player stands at z = 0 facing it.
class HazardStripTest : public test::PlayerRunnerFixture, public ::testing::WithParamInterface<test::HazardKindCase> {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        BuildFloor();
        input = &BuildInput();
        sounds = &BuildSounds();
        player = &BuildPlayer(3);
        match->playerController = player;
        GameObject& tuning = Make("AIEnvironmentData");
        tuning.SetActive(false);
        tuning.AddComponent<AIEnvironmentData>().MitigationFactor = 0.5f;
        tuning.SetActive(true);
        strip = test::BuildPlayerStrip(GetParam());
        // The level's tuning decides the bite, not the scene's own value.
        strip.connector->MitigationFactor = 3;
        Steps(2);
    }

    void Walk(float heading) {
        input->DragDistance = 1;
        input->ViewAngle = heading;
    }
    // Steps until the condition holds; false when it never did within the steps.
    bool StepUntil(const std::function<bool()>& condition, int steps = 600) {
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            if (condition()) return true;
        }
        return false;
    }
    bool OnConnector() const { return match->playerPosition == Position::OnConnector; }
    float Z() const { return player->transform().position().z; }
    float Size() const { return player->GetSnowBallSize(); }
    // The player's own pointer: a press, then a move up (forward) or down (back), held.
    void Hold(bool forward) {
        Input::QueueUp();
        Steps(1);
        Input::QueueDown({540, 800});
        Steps(1);
        Input::QueueMove({540, forward ? 1100.0f : 500.0f});
        Steps(1);
    }

    InputController* input = nullptr;
    Sounds* sounds = nullptr;
    PlayerController* player = nullptr;
    test::PlayerStrip strip;
};

TEST_P(HazardStripTest, EnteringAndBackingOutRestoresSteeringSpeedAndGrowthAndTheStripStaysOpen) {
    const bool lava = GetParam().kind == HazardKind::Lava;
    player->transform().SetPosition({0.6f, 1.1f, 0});
    Walk(0);
    ASSERT_TRUE(StepUntil([&] { return OnConnector(); }));
    // On it: forward and back only, at 1.5 times the speed, no growth, stepped onto the line.
    EXPECT_EQ(input->inputMode, InputMode::XY);
    EXPECT_FLOAT_EQ(player->currentMoveSpeed(), 7.5f);
    EXPECT_FALSE(player->CanGenerateSnowBall);
    EXPECT_EQ(player->WalkingOverSnow, lava);
    EXPECT_NEAR(player->transform().position().x, 0, 1e-4);

    // Over the first two patches, then back out; paid patches take nothing on the way back.
    ASSERT_TRUE(StepUntil([&] { return strip.Triggered(1); }));
    const float paid = Size();
    const int sounded = sounds->PlayCount("TriggerSound");
    EXPECT_EQ(sounded, 2);
    input->canMoveForward = false;
    Walk(180);
    ASSERT_TRUE(StepUntil([&] { return !OnConnector(); }));
    EXPECT_LT(Z(), strip.plan.entryZ);
    EXPECT_EQ(input->inputMode, InputMode::XYZ);
    EXPECT_FLOAT_EQ(player->currentMoveSpeed(), 5);
    EXPECT_TRUE(player->CanGenerateSnowBall);
    EXPECT_FALSE(player->WalkingOverSnow);
    EXPECT_FLOAT_EQ(Size(), paid);
    EXPECT_EQ(sounds->PlayCount("TriggerSound"), sounded);
    // Neither stepping off paid patches nor leaving the strip lifts a forward block.
    EXPECT_FALSE(input->canMoveForward);
    EXPECT_TRUE(strip.volume->isTrigger);
    EXPECT_FALSE(strip.wall->enabled());

    // The strip takes the player again.
    input->canMoveForward = true;
    Walk(0);
    EXPECT_TRUE(StepUntil([&] { return OnConnector(); }));
}

TEST_P(HazardStripTest, CrossingRestoresTheRunnerAndLeavesASolidVisibleWallBehind) {
    Walk(0);
    ASSERT_TRUE(StepUntil([&] { return OnConnector(); }));
    ASSERT_TRUE(StepUntil([&] { return !OnConnector(); }));
    EXPECT_GT(Z(), strip.plan.farZ());
    EXPECT_EQ(input->inputMode, InputMode::XYZ);
    EXPECT_FLOAT_EQ(player->currentMoveSpeed(), 5);
    EXPECT_TRUE(player->CanGenerateSnowBall);
    EXPECT_FALSE(player->WalkingOverSnow);
    EXPECT_FALSE(strip.volume->isTrigger);
    EXPECT_TRUE(strip.wall->enabled());

    // Walking back runs into the wall and never gets onto the strip again.
    const float stoppedAt = Z();
    Walk(180);
    Steps(60);
    EXPECT_FALSE(OnConnector());
    EXPECT_GT(Z(), strip.plan.farZ());
    EXPECT_LT(stoppedAt - Z(), 1.0f);
    EXPECT_FALSE(strip.volume->isTrigger);
}

TEST_P(HazardStripTest, LeavingAtEqualDistanceFromBothCornersCountsAsCrossed) {
    struct Case {
        const char* name;
        Vector3 leaveTo;
        bool crossed;
    };
    // The volume runs from (-1.5, 0, 5) to (1.5, 2.5, 15); (0, 5, -1.25) is square to its diagonal.
    for (const Case& c : {Case{"as far from either corner", {0, 1.25f + 5, 10 - 1.25f}, true},
                          Case{"nearer the entry", {0, 1.25f + 5, 8}, false}}) {
        SCOPED_TRACE(c.name);
        GameObject& volume = strip.volume->gameObject();
        // A fresh trigger for each row.
        strip.volume->isTrigger = true;
        volume.SetActive(false);
        volume.SetActive(true);
        match->GameMode = Mode::Play;
        player->transform().SetPosition({0, 1.1f, 9});
        ASSERT_TRUE(StepUntil([&] { return OnConnector(); }, 3));
        // Paused, the player stays exactly where it is put.
        match->GameMode = Mode::Pause;
        player->transform().SetPosition(c.leaveTo);
        ASSERT_TRUE(StepUntil([&] { return !OnConnector(); }, 3));
        EXPECT_EQ(!strip.volume->isTrigger, c.crossed);
        EXPECT_EQ(strip.wall->enabled(), c.crossed);
        strip.wall->SetEnabled(false);
    }
}

TEST_P(HazardStripTest, EachPaidPatchTakesATenthAndTheFirstPatchWithoutABallStopsForwardWalking) {
    // 1.25 with the level's factor 0.5: 1.15, 1.05, then 0.95, which is no ball.
    test::PlayerStrip& s = strip;
    player->SnowBall->transform().SetLocalScale(Vector3(1.25f));
    player->CanGenerateSnowBall = false;
    std::vector<float> sizes{Size()};
    Hold(true);
    ASSERT_TRUE(StepUntil([&] {
        if (Size() != sizes.back()) sizes.push_back(Size());
        return s.Lit(3);
    }));
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_NEAR(sizes[1], 1.15f, 1e-4);
    EXPECT_NEAR(sizes[2], 1.05f, 1e-4);
    EXPECT_NEAR(sizes[3], 0.3f, 1e-4);
    EXPECT_FALSE(player->IsSnowBallExist);
    // The third patch let the player through; the fourth lights up, takes nothing and blocks.
    EXPECT_EQ(s.TriggeredRow(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(s.LitRow(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(input->canMoveForward);
    EXPECT_EQ(sounds->PlayCount("TriggerSound"), 4);
    const float blockedAt = Z();
    EXPECT_GT(blockedAt, s.plan.entryZ + 3 * s.plan.patchLength - 0.5f);
    Steps(20);
    EXPECT_FLOAT_EQ(Z(), blockedAt);

    // A new forward drag does not move the player; a backward one does.
    Hold(true);
    Steps(20);
    EXPECT_FLOAT_EQ(Z(), blockedAt);
    Hold(false);
    ASSERT_TRUE(StepUntil([&] { return input->canMoveForward; }));
    EXPECT_LT(Z(), blockedAt);
    EXPECT_TRUE(OnConnector());

    // Back onto the unpaid patch: it blocks again, each time.
    Hold(true);
    ASSERT_TRUE(StepUntil([&] { return !input->canMoveForward; }));
    EXPECT_EQ(sounds->PlayCount("TriggerSound"), 5);
    EXPECT_FALSE(s.Triggered(3));
}

TEST_P(HazardStripTest, PayingTheSecondToLastPatchPaysTheLastToo) {
    struct Case {
        const char* name;
        float ball;
        float after;
    };
    // Four tolls for five patches; a ball that runs out on the second-to-last still crosses.
    float entryZ = 30;
    for (const Case& c : {Case{"big ball", 3, 2.6f}, Case{"ball gone on the second-to-last", 1.35f, 0.3f}}) {
        SCOPED_TRACE(c.name);
        test::PlayerStrip s = test::BuildPlayerStrip(GetParam(), {.lineX = 0, .entryZ = entryZ});
        player->transform().SetPosition({0, 1.1f, entryZ - 4});
        entryZ += 20;
        player->SnowBall->transform().SetLocalScale(Vector3(c.ball));
        player->CanGenerateSnowBall = false;
        Steps(1);
        Walk(0);
        ASSERT_TRUE(StepUntil([&] { return s.Triggered(3); }));
        EXPECT_TRUE(s.Triggered(4));
        EXPECT_TRUE(s.Lit(4));
        ASSERT_TRUE(StepUntil([&] { return !s.volume->isTrigger; }));
        EXPECT_GT(Z(), s.plan.farZ());
        EXPECT_NEAR(Size(), c.after, 1e-4);
        EXPECT_TRUE(input->canMoveForward);
    }
}

TEST_P(HazardStripTest, ASpeedBoostKeepsItsSpeedOnAndOffTheStrip) {
    player->StartRoutine(player->MakePlayerSpeedBoostUp());
    const float boosted = player->currentMoveSpeed();
    ASSERT_FLOAT_EQ(boosted, 5 * 1.7f);
    Walk(0);
    ASSERT_TRUE(StepUntil([&] { return OnConnector(); }));
    EXPECT_FLOAT_EQ(player->currentMoveSpeed(), boosted);
    Walk(180);
    ASSERT_TRUE(StepUntil([&] { return !OnConnector(); }));
    EXPECT_FLOAT_EQ(player->currentMoveSpeed(), boosted);
}

TEST_P(HazardStripTest, OnlyLavaLiftsTheCharacterOntoTheBall) {
    const bool lava = GetParam().kind == HazardKind::Lava;
    Transform& character = player->_animator->transform();
    Walk(0);
    ASSERT_TRUE(StepUntil([&] { return OnConnector(); }));
    Steps(3);
    EXPECT_EQ(character.localPosition().y > 0.5f, lava) << character.localPosition().y;
    Walk(180);
    ASSERT_TRUE(StepUntil([&] { return !OnConnector(); }));
    Steps(1);
    EXPECT_EQ(character.localPosition(), Vector3(0));
}

TEST_P(HazardStripTest, TheStripIgnoresRivals) {
    AIController& rival = test::BuildRivalRig(AI_Type::Blue, 3, 0, 9);
    rival.inputController->SetEnabled(false);
    Steps(3);
    EXPECT_FALSE(OnConnector());
    EXPECT_EQ(rival.AIPosition, Position::OnStage);
    EXPECT_FLOAT_EQ(rival.GetSnowBallSize(), 3);
    EXPECT_EQ(strip.LitRow(), std::vector<bool>(5, false));
}

INSTANTIATE_TEST_SUITE_P(Kinds, HazardStripTest, ::testing::ValuesIn(kHazardKinds),
                         [](const auto& testCase) { return test::CaseName(testCase.param.name); });

}  // namespace
}  // namespace snowroll
