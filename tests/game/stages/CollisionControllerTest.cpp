/*
 * Checks who falls when two racers' balls meet, and that the shared Instance keeps the first
 * controller made, drops a later copy together with its object, and becomes null once the first is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "stages/CollisionController.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

using CollisionControllerTest = test::WorldFixture;

TEST_F(CollisionControllerTest, ARacerFallsUnlessItsBallIsStrictlyBigger) {
    CollisionController& contests = Make("CollisionController").AddComponent<CollisionController>();
    struct Case {
        float mine, other;
        bool falls;
    };
    // Equal sizes count as a fall: 2.0 against 2.0 gives true, 2.0 against 1.9 false.
    for (const Case& c : {Case{2.0f, 2.0f, true}, Case{2.0f, 1.9f, false}, Case{1.9f, 2.0f, true},
                          Case{0.3f, 0.3f, true}, Case{4.0f, 3.99f, false}}) {
        EXPECT_EQ(contests.ShouldIFall(c.mine, c.other), c.falls) << c.mine << " against " << c.other;
    }
}

TEST_F(CollisionControllerTest, TheFirstOneStaysAndALaterCopyRemovesItself) {
    CollisionController& first = Make("First").AddComponent<CollisionController>();
    GameObject& second = Make("Second");
    second.AddComponent<CollisionController>();
    EXPECT_EQ(CollisionController::Instance, &first);
    // The copy's object is looked up after a frame has run, not straight after it is added.
    Frames(1);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);
    EXPECT_EQ(CollisionController::Instance, &first);
    GameObject::Destroy(&first.gameObject());
    Frames(1);
    EXPECT_EQ(CollisionController::Instance, nullptr);
}

}  // namespace
}  // namespace snowroll
