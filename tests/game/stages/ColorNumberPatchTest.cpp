/*
 * Rolls a ball over a row of number patches in physics steps and watches what each patch does to
 * its size, to the match's multiplier and to the player's routines. Row and Ball build the scene
 * after SetUp, and RollForward runs as a routine of the player, so the patch that ends the run
 * also halts the ball by stopping those routines. The second test then follows the ending patch's
 * number as it blinks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/support/PlayerRunnerFixture.h"
#include "stages/ColorNumberPatchTrigger.h"

namespace snowroll {
namespace {

// The thrown ball rolling forward by a step's worth each physics step, until
// the player's routines are stopped, as the throw does.
Routine RollForward(Ref<GameObject> ball) {
    // The Ref is taken by value because a coroutine outlives the call that starts it; the copy
    // lives in its frame.
    while (ball) {
        ball->transform().SetPosition(ball->transform().position() + Vector3(0, 0, 0.25f));
        co_await wait::NextPhysicsStep();
    }
}

// A row of patches 2.5 long from z = 0, and a ball behind it: a moving root
// whose child carries the ball's mesh and its small sphere, at the ball's scale.
class ColorNumberPatchTest : public test::PlayerRunnerFixture {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        // Well off the row: whatever touches a patch is taken for the ball.
        player = &BuildPlayer(1, 50);
        match->playerController = player;
    }

    void Row(int count) {
        GameObject& row = Make("Row");
        for (int k = 0; k < count; ++k) {
            GameObject& patch = Make(("Patch" + std::to_string(k)).c_str(), &row);
            // Patch k is centred at 2.5 × (k + 0.5), so 1.25, 3.75 and on, and neighbours meet
            // without a gap.
            patch.transform().SetPosition({0, 0, 2.5f * (static_cast<float>(k) + 0.5f)});
            auto& box = patch.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.center = {0, 1.5f, 0};
            box.size = {10, 3, 2.5f};
            auto& trigger = patch.AddComponent<ColorNumberPatchTrigger>();
            trigger.text = &Make("Number", &patch).AddComponent<TextMesh>();
            trigger.Poppers = {&Make("Popper", &patch).AddComponent<ParticleSystem>()};
            patches.push_back(&trigger);
        }
    }
    // Returns the mesh child, whose scale is the ball's size; the moving root is its parent.
    GameObject& Ball(float scale) {
        GameObject& root = Make("Ball");
        root.transform().SetPosition({0, 0.5f, -2});
        root.AddComponent<MovableBody>();
        GameObject& mesh = Make("Mesh", &root);
        mesh.transform().SetLocalScale(Vector3(scale));
        mesh.AddComponent<MeshRenderer>();
        auto& sphere = mesh.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.1f;
        return mesh;
    }

    PlayerController* player = nullptr;
    std::vector<ColorNumberPatchTrigger*> patches;
};

TEST_F(ColorNumberPatchTest, EachPatchEatsPointEightAndAddsATenthUntilTheBallOrTheRowRunsOut) {
    struct Case {
        const char* name;
        float ball;
        int row;
        std::vector<float> sizes;  // after each patch it survives
        int endsAt;
    };
    const Case cases[] = {
        {"a 2.0 ball over three patches is gone at the third", 2.0f, 3, {1.2f, 0.4f}, 2},
        {"a longer row changes nothing for it", 2.0f, 8, {1.2f, 0.4f}, 2},
        {"a ball still positive at the last patch ends there", 4.0f, 2, {3.2f}, 1},
        {"a small ball ends on the first", 0.5f, 8, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh world, and the old patch pointers go with the old one.
        TearDown();
        SetUp();
        patches.clear();
        Row(c.row);
        GameObject& ball = Ball(c.ball);
        const RoutineHandle boost = player->StartRoutine(player->MakePlayerSpeedBoostUp());
        player->StartRoutine(RollForward(&ball.parent()->root()));
        const auto& burst = *player->SnowBallParticle;
        std::vector<float> seen;
        // 100 steps of 0.25 carry the ball from z = -2 to 23 at most, past the 20 units of an
        // eight-patch row.
        for (int step = 0; step < 100; ++step) {
            const float before = ball.transform().localScale().x;
            Steps(1);
            const float now = ball.transform().localScale().x;
            // The change to zero is not recorded, so a 2.0 ball gives 1.2 and 0.4 and then ends at
            // the third patch, where 0.8 exceeds what is left.
            if (now != before && now > 0) seen.push_back(now);
        }
        ASSERT_EQ(seen.size(), c.sizes.size());
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.sizes[i], 1e-5) << "after patch " << i;
        // Gone where it ended, with the throw and every other routine of the player stopped.
        EXPECT_EQ(ball.transform().localScale(), Vector3(0));
        EXPECT_FALSE(ball.GetComponent<MeshRenderer>()->enabled());
        EXPECT_FALSE(player->IsRunning(boost));
        // The ending patch counts too: with endsAt 2 the multiplier is 0.3 and the burst has
        // played 3 times.
        EXPECT_NEAR(match->IncentiveMultiplier, 0.1f * static_cast<float>(c.endsAt + 1), 1e-5);
        EXPECT_EQ(burst.playCount(), c.endsAt + 1);
        for (int k = 0; k < c.row; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(patches[static_cast<size_t>(k)]->Poppers[0]->playCount(), k == c.endsAt ? 1 : 0);
            EXPECT_EQ(patches[static_cast<size_t>(k)]->isBlinking(), k == c.endsAt);
        }
        match->IncentiveMultiplier = 0;
    }
}

TEST_F(ColorNumberPatchTest, TheLastPatchBlinksItsNumberEveryPointThreeSecondsForGood) {
    Row(1);
    GameObject& ball = Ball(1);
    player->StartRoutine(RollForward(&ball.parent()->root()));
    // Stops on the step that starts the blinking, so the samples below begin at its first phase.
    for (int step = 0; step < 100 && !patches[0]->isBlinking(); ++step) Steps(1);
    ASSERT_TRUE(patches[0]->isBlinking());
    const TextMesh& number = *patches[0]->text;
    std::vector<bool> shown;
    for (int i = 0; i < 7; ++i) {
        // Read before waiting, so seven reads cover 0 to 1.8 seconds, hidden first.
        shown.push_back(number.enabled());
        RunFor(0.3);
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true, false}));
}

}  // namespace
}  // namespace snowroll
