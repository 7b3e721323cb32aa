#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/physics/Collider.h"
#include "host/scene/SceneLoader.h"
#include "scenarios/SimRun.h"
#include "stages/obstacles/ObstacleController.h"
#include "stages/walls/WallsController.h"

namespace snowroll {
namespace {

// Each committed level holds at least one pair of panes side by side across a
// stage that offer a choice (other operations or other amounts), every pane
// with its trigger, solid pane, shards and sign, and at least one obstacle
// with its trigger.
TEST(LevelWallsTest, EveryLevelHasAWallPairToChooseFromAndAnObstacle) {
    for (int n = 1; n <= 12; ++n) {
        const std::string level = "Level" + std::to_string(n);
        SCOPED_TRACE(level);
        const SceneData scene = LoadSceneData(level, {});
        ASSERT_TRUE(scene.ok()) << scene.errors.front();
        std::vector<WallsController*> panes;
        std::vector<ObstacleController*> obstacles;
        for (const auto& root : scene.roots) {
            for (WallsController* w : root->GetComponentsInChildren<WallsController>(true)) panes.push_back(w);
            for (ObstacleController* o : root->GetComponentsInChildren<ObstacleController>(true))
                obstacles.push_back(o);
        }
        int pairs = 0;
        for (WallsController* pane : panes) {
            const BoxCollider* trigger = pane->GetComponent<BoxCollider>();
            ASSERT_TRUE(trigger);
            EXPECT_TRUE(trigger->isTrigger);
            ASSERT_TRUE(pane->SolidGlass && pane->BrokenGlass && pane->Text);
            EXPECT_FALSE(pane->BrokenGlass->activeSelf());
            EXPECT_GT(pane->BrokenGlass->childCount(), 1);
            const WallsController* side = pane->SideWall.Get();
            if (!side || side->SideWall.Get() != pane) continue;
            ++pairs;
            const ArithmeticWall& a = *pane;
            const ArithmeticWall& b = *side;
            EXPECT_TRUE(a.Type != b.Type || a.Factor != b.Factor) << "a pair offers no choice";
            const Vector3 pa = pane->transform().position(), pb = side->transform().position();
            EXPECT_FLOAT_EQ(pa.z, pb.z) << "side by side across the stage";
            EXPECT_NEAR(std::abs(pa.x - pb.x), trigger->size.x, 1e-4) << "the panes meet";
        }
        EXPECT_GE(pairs, 2) << "each pane of a pair names the other";
        EXPECT_FALSE(obstacles.empty());
        for (ObstacleController* o : obstacles) {
            const BoxCollider* trigger = o->GetComponent<BoxCollider>();
            ASSERT_TRUE(trigger);
            EXPECT_TRUE(trigger->isTrigger);
        }
    }
}

// On Level1 the player steers left of the centre line onto the pane that
// takes 2 (authored 5) instead of the one that gives 4 beside it: the ball
// shrinks by 2 as it enters, and both panes shatter. (The seed is one under
// which no rival knocks the player over on the way.)
TEST(LevelWallsTest, ThePlayerThroughTheLeftPaneOfAPairLosesTwoAndBothPanesShatter) {
    constexpr const char* kBall = "Player/SnowBall.transform.localScale.x";
    constexpr const char* kLeftShard = "Stages/Stage1/Slots/WallSlot0/LeftPane/BrokenGlass/Shard5.transform.position.y";
    constexpr const char* kRightShard =
        "Stages/Stage1/Slots/WallSlot0/RightPane/BrokenGlass/Shard5.transform.position.y";
    SimOptions options;
    options.scene = "GamePlay";
    options.seconds = 18;
    options.sample = 0.001;
    options.watches = {kBall, kLeftShard, kRightShard};
    const auto run = test::RunSimToTrace(options,
                                         "0.5 press StartButton\n1.0 down 540 600\n1.1 move 540 900\n"
                                         "12.0 move 240 900\n14.2 move 540 900\n");
    ASSERT_EQ(run.exitCode, 0);
    const auto ball = run.Samples(kBall);
    size_t at = 0;
    for (size_t i = 1; i < ball.size() && !at; ++i)
        if (ball[i].second < ball[i - 1].second - 1) at = i;
    ASSERT_GT(at, 0u) << "the ball never went through a pane that takes";
    const double before = ball[at - 1].second, after = ball[at].second;
    ASSERT_GT(after, 1) << "the player was knocked over at " << ball[at].first << "; choose another seed";
    EXPECT_GT(before, 3);
    EXPECT_NEAR(before - after, 2, 0.02);
    // Nothing more changes it but growing.
    for (size_t i = at + 1; i < ball.size(); ++i) ASSERT_GE(ball[i].second, ball[i - 1].second - 1e-6);
    for (const char* shard : {kLeftShard, kRightShard}) {
        const auto y = run.Samples(shard);
        ASSERT_FALSE(y.empty()) << shard;
        EXPECT_GT(y.back().first, ball[at].first) << shard << ": shards shown after the break";
        EXPECT_LT(y.front().first, ball[at].first + 0.1) << shard;
    }
}

}  // namespace
}  // namespace snowroll
