#include <gtest/gtest.h>

#include <vector>

#include "host/physics/Collider.h"
#include "stages/OpenerController.h"
#include "stages/WalkthroughController.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

constexpr float kStep = 0.02f;

// Trigger volumes around the origin and bodies that appear inside them.
class WalkthroughAndDoorTest : public test::WorldFixture {
protected:
    static void Volume(GameObject& object) {
        auto& box = object.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 4, 4};
    }
    GameObject& Body(const char* name) {
        GameObject& body = Make(name);
        body.AddComponent<MovableBody>();
        body.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        return body;
    }

    WalkthroughController& Blinker() {
        GameObject& marker = Make("Walkthrough");
        Volume(marker);
        highlight = &Make("Highlight", &marker);
        highlight->SetActive(false);
        auto& blinker = marker.AddComponent<WalkthroughController>();
        blinker.Blinker = highlight;
        return blinker;
    }
    // Shown or hidden at the middle of each quarter second from now, for the next 2 s.
    std::vector<bool> Blinks(const std::function<void(int)>& atQuarter = {}) {
        std::vector<bool> shown;
        RunFor(0.125, kStep);
        for (int quarter = 0; quarter < 8; ++quarter) {
            shown.push_back(highlight->activeSelf());
            if (atQuarter) atQuarter(quarter);
            RunFor(0.25, kStep);
        }
        return shown;
    }

    OpenerController& Door() {
        GameObject& opener = Make("Opener");
        Volume(opener);
        auto& door = opener.AddComponent<OpenerController>();
        door.Door = &Make("Panel");
        door.openTarget = &Make("Open");
        door.closeTarget = &Make("Closed");
        door.openTarget->transform().SetPosition({0, 10, 0});
        return door;
    }
    float DoorY(const OpenerController& door) const { return door.Door->transform().position().y; }

    GameObject* highlight = nullptr;
};

const std::vector<bool> kOneBlink{true, false, true, false, true, false, false, false};

TEST_F(WalkthroughAndDoorTest, APassBlinksTheHighlightThreeTimesIn1_25SecondsAndEndsHidden) {
    WalkthroughController& blinker = Blinker();
    Body("First");
    EXPECT_EQ(Blinks(), kOneBlink);
    EXPECT_FALSE(blinker.isBlinking);
}

TEST_F(WalkthroughAndDoorTest, ASecondBodyDuringABlinkDoesNotRestartItButOneAfterBlinksAgain) {
    WalkthroughController& blinker = Blinker();
    Body("First");
    EXPECT_EQ(Blinks([&](int quarter) {
                  if (quarter == 2) Body("Second");
              }),
              kOneBlink);
    EXPECT_FALSE(blinker.isBlinking);
    Body("Third");
    EXPECT_EQ(Blinks(), kOneBlink);
}

// The door closes in by frame time × 8 of what is left each frame, all of it
// from 0.125 s on.
TEST_F(WalkthroughAndDoorTest, TheDoorClosesInOnItsTargetByEightTimesTheFrameTime) {
    struct Case {
        float frame;
        float share;
    };
    for (const Case& c : {Case{1.0f / 60, 8.0f / 60}, Case{0.125f, 1}, Case{0.2f, 1}}) {
        SCOPED_TRACE(c.frame);
        TearDown();
        SetUp();
        OpenerController& door = Door();
        Body("Inside");
        Frames(2, kStep);
        ASSERT_TRUE(door.remainOpen);
        const float before = DoorY(door);
        Frames(1, c.frame);
        EXPECT_NEAR(DoorY(door), before + (10 - before) * c.share, 1e-4);
    }
}

// One of two bodies leaves: the door heads for closed until the next physics
// step of contact with the other opens it again. A body removed at the end of
// a frame leaves at once, so a frame without a physics step sees the door
// closing.
TEST_F(WalkthroughAndDoorTest, WithTwoBodiesInsideOneLeavingClosesTheDoorUntilTheOthersNextContact) {
    OpenerController& door = Door();
    GameObject& first = Body("First");
    Body("Second");
    RunFor(2, kStep);
    ASSERT_TRUE(door.remainOpen);
    ASSERT_NEAR(DoorY(door), 10, 1e-3);
    GameObject::Destroy(&first);
    Frames(1, kStep);
    EXPECT_FALSE(door.remainOpen);
    // A frame too short for a physics step: the door starts closing.
    Frames(1, kStep / 4);
    EXPECT_FALSE(door.remainOpen);
    const float closing = DoorY(door);
    EXPECT_LT(closing, 10 - 0.1f);
    // A physics step: the remaining body's contact opens it again.
    Frames(1, kStep);
    EXPECT_TRUE(door.remainOpen);
    EXPECT_GT(DoorY(door), closing);
}

}  // namespace
}  // namespace snowroll
