/*
 * Checks the two ways the camera is moved: SmoothFollow eases toward a place behind and above its
 * target, while CameraController holds a fixed offset until it hands its subject over. Where both
 * are present they sit on one object and write the same transform, so a test leaves one without a
 * target while it measures the other. The follow rig is checked against worked values for a number
 * of physics steps, and the rigid follower over single frames too short to bring a step. The last
 * test repeats the aiming and the hand-over through button clicks.
 */
#include <gtest/gtest.h>

#include "game/support/PlayerRunnerFixture.h"
#include "host/core/Log.h"
#include "host/render/Camera.h"
#include "host/ui/Button.h"
#include "player/CameraController.h"
#include "player/SmoothFollow.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

using test::PrintTo;

class CameraRigTest : public test::PlayerRunnerFixture {
protected:
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        cameraObject = &Make("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        follow = &cameraObject->AddComponent<SmoothFollow>();
        // The follow rig is left without a target, so it stays idle until a test assigns one.
        player = &Make("Player");
    }
    Transform& camera() { return cameraObject->transform(); }
    float CameraYaw() { return camera().eulerAngles().y; }
    // Puts the camera where the rig would hold it at this yaw, level with its wanted height.
    void PlaceCameraAtYaw(float yaw) {
        // Needs follow->target to be set. At yaw 90 forward points along +x, so with a distance of
        // 10 and a height of 5 the camera goes to (-10, 5, 0) from the target.
        const Vector3 target = follow->target->transform().position();
        camera().SetPosition(target - (math::Euler(0, yaw, 0) * math::Forward()) * follow->distance +
                             Vector3(0, follow->height, 0));
        camera().LookAt(target);
    }

    GameObject* cameraObject = nullptr;
    SmoothFollow* follow = nullptr;
    GameObject* player = nullptr;
};

TEST_F(CameraRigTest, WithNoTargetTheCameraStaysPut) {
    camera().SetPosition({1, 2, 3});
    Steps(10);
    EXPECT_EQ(camera().position(), Vector3(1, 2, 3));
}

TEST_F(CameraRigTest, FollowsBehindAndAboveAtTheWorldHeading) {
    follow->target = player;
    player->transform().SetPosition({4, 1, 50});
    camera().SetPosition({4, 6, 40});
    // The camera already stands where the rig wants it, 10 behind and 5 above (4, 1, 50), so a
    // step must not move it.
    Steps(1);
    EXPECT_NEAR(glm::distance(camera().position(), Vector3(4, 6, 40)), 0, 1e-4);
    EXPECT_NEAR(camera().forward().x, 0, 1e-4);
    EXPECT_GT(camera().forward().z, 0);

    // A target that rises is followed upwards at the height damping rate.
    player->transform().SetPosition({4, 3, 50});
    Steps(1);
    // The wanted height is now 3 + 5 = 8. One step closes 2 * 0.02 of the gap of 2, taking the
    // camera from 6 to 6.08.
    EXPECT_NEAR(camera().position().y, 6 + (8 - 6) * 2 * kStep, 1e-4);
}

struct YawCase {
    const char* name;
    float current;
    float wanted;
    float after;  // one step with rotation damping 3 at 50 Hz: 6 % of the short way
};

class ShortWayYawTest : public CameraRigTest, public ::testing::WithParamInterface<YawCase> {};

TEST_P(ShortWayYawTest, TurnsTheShortWayAround) {
    follow->target = player;
    follow->additionalRotation = GetParam().wanted;
    PlaceCameraAtYaw(GetParam().current);
    Steps(1);
    // Compared through the shortest difference, so that a yaw of 351.2 and one of -8.8 count as
    // the same heading.
    EXPECT_NEAR(math::DeltaAngle(GetParam().after, CameraYaw()), 0, 1e-2);
}

// From 350 to 10 the short way is +20, and 6 % of it gives 351.2; the reverse gives 8.8. A wanted
// 630 is the same heading as 270, exactly half a turn from 90, and the case expects that tie to
// turn upwards: 90 + 10.8.
INSTANTIATE_TEST_SUITE_P(Yaws, ShortWayYawTest,
                         ::testing::Values(YawCase{"350 to 10 through 0", 350, 10, 351.2f},
                                           YawCase{"10 to 350 through 0", 10, 350, 8.8f},
                                           YawCase{"90 to a wanted 630 the short way", 90, 270 + 360, 100.8f},
                                           YawCase{"already there", 0, 0, 0}),
                         test::NamedCase());

TEST_F(CameraRigTest, SlidingRetargetArrivesInSixStepsThenOrbits) {
    follow->target = player;
    follow->additionalRotation = 0;
    Steps(20);
    GameObject& rival = Make("Rival");
    rival.transform().SetPosition(player->transform().position() + Vector3(12, 0, 0));
    // Taken before the retarget, while the camera is still settled behind the player: the slide
    // must carry it by the same 12 units that part the two targets.
    const Vector3 expectedStop = camera().position() + Vector3(12, 0, 0);

    follow->SetNewTarget(rival);
    Steps(5);
    EXPECT_TRUE(follow->isMoving());
    // Five steps of 0.02 s at 100 units a second cover 10 of the 12. The sixth would overshoot by
    // none of the remaining 2 only if it stops at the goal, which the next check demands.
    EXPECT_NEAR(glm::distance(camera().position(), expectedStop), 2, 1e-3);
    Steps(1);  // 0.12 s at 100 units a second
    EXPECT_FALSE(follow->isMoving());
    EXPECT_TRUE(follow->isRotating());
    EXPECT_NEAR(glm::distance(camera().position(), expectedStop), 0, 1e-4);
    EXPECT_FLOAT_EQ(follow->additionalRotation, 0);

    // One second of steps finishes the orbit, which swings the heading from 0 to 90.
    Steps(50);
    EXPECT_NEAR(follow->additionalRotation, 90, 1e-3);
    EXPECT_EQ(follow->target.Get(), &rival);
}

TEST_F(CameraRigTest, ReanchoringRetargetKeepsThePlaceThenAppliesTheOffsets) {
    follow->target = player;
    follow->additionalRotation = 0;
    player->transform().SetPosition({0, 1, 100});
    const Vector3 place(0, 6, 90);  // where the rig holds it: 10 behind, 5 above
    camera().SetPosition(place);
    GameObject& ball = Make("SnowBall");
    ball.transform().SetPosition({0, 3, 120});

    // Re-anchored on a target 20 ahead and 2 higher, the camera stays put.
    follow->SetNewTarget(ball, 0, 0, 0);
    EXPECT_EQ(follow->target.Get(), &ball);
    // Distance and height are worked out again from where the camera stands: 120 - 90 = 30 behind
    // the ball, and 6 - 3 = 3 above it.
    EXPECT_FLOAT_EQ(follow->distance, 10 + 20);
    EXPECT_FLOAT_EQ(follow->height, 5 - 2);
    Steps(3);
    EXPECT_NEAR(glm::distance(camera().position(), place), 0, 1e-4);

    // The finish's offsets: the heading and the height then ease toward the new framing.
    follow->SetNewTarget(ball, -50, -6, 7);
    // The camera has not moved, so the base is again 30 and 3, and the offsets are added to that:
    // 24 and 10. The arguments after the target are heading, distance and height.
    EXPECT_FLOAT_EQ(follow->distance, 10 + 20 - 6);
    EXPECT_FLOAT_EQ(follow->height, 5 - 2 + 7);
    EXPECT_FLOAT_EQ(follow->additionalRotation, -50);
    EXPECT_FALSE(follow->isMoving());
    Steps(1);
    // The wanted height is 3 + 10 = 13, a gap of 7 from 6, of which one step closes 0.28. The
    // heading turns by 6 % of -50, which is -3 degrees.
    EXPECT_NEAR(camera().position().y, place.y + 7 * 2 * kStep, 1e-3);
    EXPECT_NEAR(math::DeltaAngle(0, CameraYaw()), -50 * 3 * kStep, 1e-2);
}

TEST_F(CameraRigTest, ASecondFollowRigRemovesItself) {
    GameObject& second = Make("Second Camera");
    second.AddComponent<SmoothFollow>();
    Steps(1);
    EXPECT_EQ(SmoothFollow::Instance, follow);
    // Looked up by name, because the reference above must not be used once the object has been
    // destroyed.
    EXPECT_EQ(GameObject::Find("Second Camera"), nullptr);
}

TEST_F(CameraRigTest, RigidFollowerKeepsItsOffsetUntilHandedToTheFollowRig) {
    auto& rigid = cameraObject->AddComponent<CameraController>();
    camera().SetPosition({0, 7, -9});
    Steps(3);
    EXPECT_EQ(camera().position(), Vector3(0, 7, -9));  // no target: idle

    // The offset is the camera's place relative to the player at this moment, (0, 7, -9). Once the
    // player stands at (2, 0, 5), the camera belongs at (2, 7, -4).
    rigid.SetTarget(*player);
    player->transform().SetPosition({2, 0, 5});
    Frames(1, 0.01f);  // a frame without a physics step
    EXPECT_NEAR(glm::distance(camera().position(), Vector3(2, 7, -4)), 0, 1e-5);

    // While paused the rigid follower holds still: the player moves on to z 10, but the camera
    // stays at -4 instead of going to 1.
    match->GameMode = Mode::Pause;
    player->transform().SetPosition({2, 0, 10});
    Frames(1, 0.01f);
    EXPECT_NEAR(glm::distance(camera().position(), Vector3(2, 7, -4)), 0, 1e-5);

    GameObject& rival = Make("Rival");
    rigid.Moveto2ndPosture(rival);
    EXPECT_EQ(follow->target.Get(), &rival);
    // With the follow rig idle too, nothing moves the camera any more.
    follow->target = nullptr;
    // Back in play, so the pause can no longer explain a still camera; it stays because the
    // hand-over released the rigid follower.
    match->GameMode = Mode::Play;
    Steps(2);
    EXPECT_NEAR(glm::distance(camera().position(), Vector3(2, 7, -4)), 0, 1e-5);
}

TEST_F(CameraRigTest, ButtonsAimTheRigidFollowerAndHandTheCameraOver) {
    auto& rigid = cameraObject->AddComponent<CameraController>();
    camera().SetPosition({0, 7, -9});
    GameObject& rival = Make("Rival");
    Button& aim = Make("Aim").AddComponent<Button>();
    // The component and the method are given as text, so the compiler does not notice if either is
    // renamed; the click and the target check here do.
    aim.onClick = {{cameraObject, "CameraController", "SetTarget", "", player}};
    Button& handOver = Make("HandOver").AddComponent<Button>();
    handOver.onClick = {{cameraObject, "CameraController", "Moveto2ndPosture", "", &rival}};

    LogCapture log;
    EXPECT_TRUE(aim.Click());
    EXPECT_EQ(rigid.target.Get(), player);
    player->transform().SetPosition({2, 0, 5});
    Frames(1, 0.01f);  // a frame without a physics step
    EXPECT_NEAR(glm::distance(camera().position(), Vector3(2, 7, -4)), 0, 1e-5);

    EXPECT_TRUE(handOver.Click());
    EXPECT_EQ(follow->target.Get(), &rival);
    // Shows that both clicks found their component and method without logging a complaint.
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace snowroll
