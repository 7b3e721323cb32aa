/*
 * Plays touches on a simulated screen and checks what the input controller makes of them:
 * DragDistance, how hard the racer is driven, and ViewAngle, its heading. A test picks a mode or a
 * switch, queues a press, move or release through the fixture, and lets a step run before it reads
 * the two values. Both persist between steps, so some cases first set a known heading to tell a
 * kept value from a fresh one. Where the action under test differs from case to case, the table
 * passes it in as a function.
 */
#include <gtest/gtest.h>

#include "game/support/PlayerRunnerFixture.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

using test::PrintTo;

constexpr Vector2 kAnchor{540, 960};

class InputControllerTest : public test::PlayerRunnerFixture {
protected:
    // The controller gets one step before any touch, so it is already running when a test queues
    // its first press.
    void SetUp() override {
        PlayerRunnerFixture::SetUp();
        input = &BuildInput();
        Steps(1);
    }
    InputController* input = nullptr;
};

// 1080 / 20 = 54 exactly, while 1079 / 20 = 53.95 becomes 53, so the fraction is dropped, not
// rounded. The second controller is added after the resize so that it works from the new width.
TEST_F(InputControllerTest, TheDeadZoneIsATwentiethOfTheScreenWidthInWholePixels) {
    EXPECT_FLOAT_EQ(input->MinimumStep(), 54);
    Input::SetScreenSize({1079, 1920});
    EXPECT_FLOAT_EQ(Make("Other").AddComponent<InputController>().MinimumStep(), 53);
}

struct HeadingCase {
    const char* name;
    Vector2 offset;
    // Equals 270 plus the finger's counter-clockwise angle from screen right: up is 270 + 90 = 360
    // and left is 270 + 180 = 450. The value is compared as it stands, so 360 does not match 0.
    float viewAngle;
};

class FreeHeadingTest : public InputControllerTest, public ::testing::WithParamInterface<HeadingCase> {};

// After the release the drag drops to 0 but the heading stays, so a racer at rest keeps facing the
// way it went.
TEST_P(FreeHeadingTest, PointsFromTheAnchorToTheFinger) {
    Drag(kAnchor, kAnchor + GetParam().offset);
    EXPECT_FLOAT_EQ(input->DragDistance, 1);
    EXPECT_NEAR(input->ViewAngle, GetParam().viewAngle, 1e-3);
    Release();
    EXPECT_FLOAT_EQ(input->DragDistance, 0);
    EXPECT_NEAR(input->ViewAngle, GetParam().viewAngle, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Directions, FreeHeadingTest,
                         ::testing::Values(HeadingCase{"Up", {0, 200}, 360}, HeadingCase{"Right", {200, 0}, 270},
                                           HeadingCase{"Left", {-200, 0}, 450}, HeadingCase{"Down", {0, -200}, 180},
                                           HeadingCase{"UpRight", {100, 100}, 315}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct DeadZoneCase {
    const char* name;
    InputMode mode;
    float up;  // pixels dragged upward from the anchor
    float viewAngle;
    float drag;
};

class DeadZoneTest : public InputControllerTest, public ::testing::WithParamInterface<DeadZoneCase> {};

// MakeReverse turns the heading to 180 first, so an ignored drag shows as 180 and one that counts
// shows as 360 in free mode or 0 in track mode.
TEST_P(DeadZoneTest, IgnoresSmallDrags) {
    const DeadZoneCase& c = GetParam();
    input->inputMode = c.mode;
    input->MakeReverse();
    Drag(kAnchor, kAnchor + Vector2(0, c.up));
    EXPECT_FLOAT_EQ(input->ViewAngle, c.viewAngle);
    EXPECT_FLOAT_EQ(input->DragDistance, c.drag);
}

// Free mode turns only beyond the dead zone (but any touch walks); track mode
// ignores only drags shorter than it.
INSTANTIATE_TEST_SUITE_P(Modes, DeadZoneTest,
                         ::testing::Values(DeadZoneCase{"FreeExactlyAtTheEdgeKeepsTheHeading", InputMode::XYZ, 54, 180,
                                                        1},
                                           DeadZoneCase{"FreeJustBeyondTurns", InputMode::XYZ, 55, 360, 1},
                                           DeadZoneCase{"TrackExactlyAtTheEdgeWalks", InputMode::XY, 54, 0, 1},
                                           DeadZoneCase{"TrackJustInsideStands", InputMode::XY, 53, 180, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(InputControllerTest, TrackModeCountsOnlyTheVerticalDrag) {
    input->Make2D();
    Drag(kAnchor, kAnchor + Vector2(300, 100));
    EXPECT_FLOAT_EQ(input->ViewAngle, 0);
    EXPECT_FLOAT_EQ(input->DragDistance, 1);

    // Forbidden to go forward: up stands, down walks back.
    input->canMoveForward = false;
    // The finger has not moved: the same upward drag is judged again on this step, and with
    // forward switched off it now gives 0.
    Steps(1);
    EXPECT_FLOAT_EQ(input->DragDistance, 0);
    Input::QueueMove(kAnchor + Vector2(-300, -100));
    Steps(1);
    EXPECT_FLOAT_EQ(input->ViewAngle, 180);
    EXPECT_FLOAT_EQ(input->DragDistance, 1);
}

// The first drag leaves a heading of 270. The second press has no offset and so lies inside the
// dead zone, which in free mode drives the racer without turning it.
TEST_F(InputControllerTest, AHeldTouchWithoutMovingWalksAlongTheLastHeading) {
    Drag(kAnchor, kAnchor + Vector2(200, 0));
    Release();
    Drag(kAnchor, kAnchor);
    EXPECT_FLOAT_EQ(input->DragDistance, 1);
    EXPECT_FLOAT_EQ(input->ViewAngle, 270);
}

struct CancelCase {
    const char* name;
    void (*cancel)(InputController&);
    float drag, viewAngle;  // what the touch is frozen at
};

class CancelledTouchTest : public InputControllerTest, public ::testing::WithParamInterface<CancelCase> {};

// The upward drag gives 1 and 360, and each canceller changes just one of the two. The move to the
// right would turn the racer to 270 if the touch still counted, so the frozen values show that it
// does not.
TEST_P(CancelledTouchTest, ACancelledTouchStaysAsTheCancellerLeftItUntilTheNextPress) {
    const CancelCase& c = GetParam();
    Drag(kAnchor, kAnchor + Vector2(0, 200));
    c.cancel(*input);
    Input::QueueMove(kAnchor + Vector2(200, 0));
    Steps(3);
    EXPECT_FLOAT_EQ(input->DragDistance, c.drag);
    EXPECT_FLOAT_EQ(input->ViewAngle, c.viewAngle);

    Release();
    Drag(kAnchor, kAnchor + Vector2(200, 0));
    EXPECT_FLOAT_EQ(input->DragDistance, 1);
    EXPECT_FLOAT_EQ(input->ViewAngle, 270);
}

INSTANTIATE_TEST_SUITE_P(Cancellers, CancelledTouchTest,
                         ::testing::Values(CancelCase{"stopped", [](InputController& in) { in.SetDrag(0); }, 0, 360},
                                           CancelCase{"turned", [](InputController& in) { in.SetViewAngle(90); }, 1,
                                                      90}),
                         test::NamedCase());

// The switches the stages and bindings use: track mode counts only the
// vertical drag, free mode any direction; a continuous walk needs no finger.
TEST_F(InputControllerTest, ModeSwitchesChooseTrackOrFreeSteering) {
    input->MakeContinuous();
    EXPECT_EQ(input->inputMode, InputMode::XY);
    EXPECT_FLOAT_EQ(input->DragDistance, 1);
    Steps(3);
    EXPECT_FLOAT_EQ(input->DragDistance, 1);
    // A purely sideways drag leaves the heading at 0 here, while the same drag after Make3D gives
    // 270.
    Drag(kAnchor, kAnchor + Vector2(200, 0));
    EXPECT_FLOAT_EQ(input->ViewAngle, 0);
    Release();

    input->Make3D();
    EXPECT_EQ(input->inputMode, InputMode::XYZ);
    Drag(kAnchor, kAnchor + Vector2(200, 0));
    EXPECT_FLOAT_EQ(input->ViewAngle, 270);
    Release();

    // Make2D comes first so that the return to free steering can be credited to MakeStop.
    input->Make2D();
    input->MakeStop();
    EXPECT_EQ(input->inputMode, InputMode::XYZ);
    Drag(kAnchor, kAnchor + Vector2(-200, 0));
    EXPECT_FLOAT_EQ(input->ViewAngle, 450);
}

struct BlockCase {
    const char* name;
    void (*block)(test::PlayerRunnerFixture&, InputController&, GameController&);
};

class BlockedInputTest : public InputControllerTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockedInputTest, DoesNotSteer) {
    GetParam().block(*this, *input, *match);
    Drag(kAnchor, kAnchor + Vector2(200, 0));
    EXPECT_FLOAT_EQ(input->DragDistance, 0);
    EXPECT_FLOAT_EQ(input->ViewAngle, 0);
}

// A blocked frame is not seen at all: a finger lifted in it leaves the racer walking.
TEST_P(BlockedInputTest, MissesAReleaseInABlockedFrame) {
    // This drag runs unblocked to get the racer going; the block then covers just the release.
    Drag(kAnchor, kAnchor + Vector2(200, 0));
    ASSERT_FLOAT_EQ(input->DragDistance, 1);
    GetParam().block(*this, *input, *match);
    Release();
    EXPECT_FLOAT_EQ(input->DragDistance, 1);
    EXPECT_FLOAT_EQ(input->ViewAngle, 270);
}

INSTANTIATE_TEST_SUITE_P(Blockers, BlockedInputTest,
                         ::testing::Values(BlockCase{"SelectedInterfaceElement",
                                                     [](test::PlayerRunnerFixture&, InputController&, GameController&) {
                                                         EventSystem::SetSelectedGameObject(
                                                             &GameObject::Create("StartButton"));
                                                     }},
                                           BlockCase{"NoInput", [](test::PlayerRunnerFixture&, InputController& in,
                                                                   GameController&) { in.MakeInputStop(); }},
                                           BlockCase{"Paused", [](test::PlayerRunnerFixture&, InputController&,
                                                                  GameController& gc) { gc.GameMode = Mode::Pause; }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace snowroll
