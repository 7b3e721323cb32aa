/*
 * Checks the world's list of moved transforms: once tracking is on, taking the list hands it over
 * and leaves it empty.
 */
#include <gtest/gtest.h>

#include "host/core/GameObject.h"
#include "host/core/WorldInternal.h"
#include "support/WorldFixture.h"

namespace snowroll::test {
namespace {

class MovedTransformsTest : public WorldFixture {};

TEST_F(MovedTransformsTest, EachChangedTransformIsHandedOutOnceUntilItChangesAgain) {
    WorldLifecycle::TrackMovedTransforms(*world);
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    GameObject& child = Make("Child", &a);
    // Drops whatever making the objects has put on the list, so the counts below cover later
    // changes only.
    WorldLifecycle::TakeMovedTransforms(*world);

    a.transform().SetLocalPosition({1, 0, 0});
    a.transform().SetLocalScale({2, 2, 2});
    child.transform().SetParent(&b.transform(), false);
    auto moved = WorldLifecycle::TakeMovedTransforms(*world);
    // The move and the scaling of a share one entry, and b gets none for gaining a child.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].Get(), &a.transform());
    EXPECT_EQ(moved[1].Get(), &child.transform());
    EXPECT_TRUE(WorldLifecycle::TakeMovedTransforms(*world).empty());

    b.transform().Rotate({0, 90, 0});
    GameObject::Destroy(&b);
    Frames(1);
    moved = WorldLifecycle::TakeMovedTransforms(*world);
    // One entry, although the child under b turned along with it.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_FALSE(moved[0]) << "a destroyed transform is an empty handle";
}

}  // namespace
}  // namespace snowroll::test
