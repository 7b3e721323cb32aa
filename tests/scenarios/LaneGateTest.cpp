#include <gtest/gtest.h>

#include "host/physics/CharacterController.h"
#include "host/physics/PhysicsWorld.h"
#include "host/scene/SceneLoader.h"
#include "stages/RacerLanes.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

constexpr float kStep = 0.02f;
constexpr float kGateZ = 45;  // Level2's first gap runs from z = 45 to 59
constexpr float kLaneX[lanes::kRacers] = {0, 6, -6, 12};
const char* const kRacerNames[lanes::kRacers] = {"player", "blue", "green", "yellow"};

class LaneGateTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        world->GetSystem<PhysicsWorld>();
        SceneData level = LoadSceneData("Level2", {});
        ASSERT_TRUE(level.ok()) << level.errors.front();
        world->AddRoots(*scene, std::move(level.roots));
        Frames(1, kStep);
    }

    // A racer as the gameplay scene builds one, on its own layer, pushing a
    // full-size ball whose front reaches 5.2 ahead of it.
    CharacterController& Racer(int racer, Vector3 feet) {
        GameObject& root = Make("Racer");
        root.transform().SetPosition(feet);
        GameObject& ball = Make("SnowBall", &root);
        ball.transform().SetLocalPosition({0, 0, 1.2f});
        ball.transform().SetLocalScale(Vector3(4));
        auto& sphere = ball.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.center = {0, 0.5f, 0.5f};
        auto& mover = root.AddComponent<CharacterController>();
        mover.center = {0, 1, 0};
        mover.layer = lanes::RacerLayer(racer);
        mover.companion = &sphere;
        mover.companionLayers = lanes::kBallLayers;
        return mover;
    }
};

// Each racer walks straight at each lane's mouth: it goes through its own and
// is stopped, ball first, at everybody else's.
TEST_F(LaneGateTest, OnlyALanesOwnerWalksIntoIt) {
    for (int racer = 0; racer < lanes::kRacers; ++racer)
        for (int lane = 0; lane < lanes::kRacers; ++lane) {
            SCOPED_TRACE(std::string(kRacerNames[racer]) + " at " + kRacerNames[lane] + "'s lane");
            CharacterController& mover = Racer(racer, {kLaneX[lane], 0.1f, kGateZ - 7});
            for (int step = 0; step < 150; ++step) {
                mover.Move({0, -0.05f, 5 * kStep});
                Frames(1, kStep);
            }
            const float z = mover.transform().position().z;
            if (racer == lane) {
                EXPECT_GT(z, kGateZ + 5);
            } else {
                EXPECT_LT(z + 5.2f, kGateZ + 0.01f) << "its ball got past the gate";
                EXPECT_GT(z + 5.2f, kGateZ - 0.5f) << "stopped short of the gate";
            }
            EXPECT_NEAR(mover.transform().position().x, kLaneX[lane], 0.01f);
            GameObject::Destroy(&mover.gameObject());
            Frames(1, kStep);
        }
}

}  // namespace
}  // namespace snowroll
