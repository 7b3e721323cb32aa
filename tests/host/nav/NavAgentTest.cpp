// Agents on a navigation mesh built from box colliders: walking to a
// destination round a wall, as near as it gets to an unreachable one,
// stopping, passing each other, and standing when the geometry is no good.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/nav/NavMeshAgent.h"
#include "host/nav/NavWorld.h"
#include "host/physics/Collider.h"
#include "support/CaseName.h"
#include "support/WorldFixture.h"

namespace snowroll::test {
namespace {

using test::PrintTo;

// Helpers for laying out floors and walls and walking agents over them. The tests place the blocks
// first, then the agents, and run a frame before they ask for a destination. Surfaces lie at y = 0
// unless a block is given another top.
class NavAgentTest : public WorldFixture {
protected:
    // A solid box whose top face is at `top`, centred on (x, z).
    GameObject& Block(const char* name, float x, float z, Vector3 size, float top = 0) {
        GameObject& o = Make(name);
        // A position is the box's centre, so half the height comes off the top: the floor of
        // height 1 is centred at y = -0.5, and a wall of height 3 with its top at 3 is centred at
        // 1.5 and stands on the floor.
        o.transform().SetPosition({x, top - size.y / 2, z});
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    NavMeshAgent& Agent(const char* name, Vector3 at) {
        GameObject& o = Make(name);
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>();
    }
    // Runs until the agent stops walking or the time is up.
    void WalkFor(NavMeshAgent& agent, double seconds) {
        // The limit is in world time. An agent that gets stuck ends the loop there, and the
        // caller's checks on its position then fail instead of the test hanging.
        const double end = world->clock().time + seconds;
        while (agent.hasPath() && world->clock().time < end) Frames(1);
    }
};

TEST_F(NavAgentTest, WalksRoundAWallWithTheRemainingDistanceFallingToZero) {
    Block("Floor", 0, 0, {20, 1, 20});
    Block("Wall", 0, 0, {14, 3, 1}, 3);  // across the middle, open at both ends
    NavMeshAgent& agent = Agent("Walker", {0, 0, -6});
    agent.speed = 4;
    Frames(1);

    // The goal is 12 away in a straight line. The wall reaches to x = 7 on either side, and going
    // round its end takes nearly 19, so a remaining distance above 15 shows that the path makes
    // the detour.
    const Vector3 goal{0, 0, 6};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathComplete);
    // Round the wall's end, not through it.
    EXPECT_GT(agent.remainingDistance(), 15.0f);
    float last = agent.remainingDistance();
    bool falling = true;
    const double end = world->clock().time + 20;
    while (agent.hasPath() && world->clock().time < end) {
        RunFor(0.5);
        // Each sample must be strictly lower than the one before. The loop ends once the path is
        // gone, so the final 0 is never compared with another 0.
        falling = falling && agent.remainingDistance() < last;
        last = agent.remainingDistance();
        // The wall covers 0.5 to each side in z and 7 in x. The slightly smaller limits let the
        // agent brush its surface without failing the test.
        EXPECT_FALSE(std::fabs(agent.transform().position().z) < 0.4f &&
                     std::fabs(agent.transform().position().x) < 6.9f)
            << "walked through the wall at x = " << agent.transform().position().x;
    }
    EXPECT_TRUE(falling);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_LT(glm::distance(agent.transform().position(), goal), 0.2f);
    // It faced the way it walked: towards +z on the last stretch.
    EXPECT_GT(agent.transform().forward().z, 0.3f);
}

TEST_F(NavAgentTest, AnUnreachableDestinationTakesTheAgentToTheNearestPointAndSaysSo) {
    Block("Near", 0, 0, {10, 1, 10});
    // The near island ends at z = 5 and this one begins at z = 15.
    Block("Far", 0, 20, {10, 1, 10});  // a separate island beyond a gap
    NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
    Frames(1);

    LogCapture log;
    // A partial path still counts as accepted, so the return value alone does not tell whether the
    // goal can be reached; pathStatus does.
    ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathPartial);
    EXPECT_TRUE(log.Contains("Walker: (0.00, 0.00, 20.00) cannot be reached"));
    WalkFor(agent, 10);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_GT(agent.transform().position().z, 3.5f);  // at the near island's edge
    EXPECT_LT(agent.transform().position().z, 5.0f);

    // With no mesh under the destination at all, it stands.
    const Vector3 before = agent.transform().position();
    // Here the call returns false, unlike the partial case above, and the agent must not set off
    // towards some nearest point.
    EXPECT_FALSE(agent.SetDestination({0, 30, 60}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathInvalid);
    EXPECT_TRUE(log.Contains("Walker: no way to (0.00, 30.00, 60.00)"));
    RunFor(1);
    // Compared exactly: a refused destination must not cause even a small drift.
    EXPECT_EQ(agent.transform().position(), before);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(NavAgentTest, AStoppedAgentKeepsItsDestinationAndGoesOnWhenLetGo) {
    Block("Floor", 0, 0, {6, 1, 30});
    NavMeshAgent& agent = Agent("Walker", {0, 0, -12});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({0, 0, 12}));
    RunFor(2);
    agent.isStopped = true;
    // Gives the agent a moment to come to rest before its place is noted, so the braking distance
    // is not counted as movement.
    RunFor(0.2);
    const Vector3 held = agent.transform().position();
    const float left = agent.remainingDistance();
    RunFor(1);
    EXPECT_LT(glm::distance(agent.transform().position(), held), 0.05f);
    // The whole way is 24 long. More than 10 left shows that the agent was held in mid-walk and
    // not stopped by arriving.
    EXPECT_GT(left, 10.0f);
    // Being stopped is separate from having no path, which is why clearing the flag is enough to
    // go on, with no new SetDestination.
    EXPECT_TRUE(agent.hasPath());

    agent.isStopped = false;
    WalkFor(agent, 15);
    EXPECT_LT(glm::distance(agent.transform().position(), Vector3(0, 0, 12)), 0.2f);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(NavAgentTest, AgentsWalkingTowardsEachOtherPassWithoutOverlapping) {
    Block("Corridor", 0, 0, {5, 1, 30});
    NavMeshAgent& a = Agent("A", {0, 0, -10});
    NavMeshAgent& b = Agent("B", {0, 0, 10});
    Frames(1);
    ASSERT_TRUE(a.SetDestination({0, 0, 10}));
    // The two routes are the same line in opposite directions, so the agents meet head-on and one
    // or both must step aside. The corridor is 5 wide, enough for two agents side by side.
    ASSERT_TRUE(b.SetDestination({0, 0, -10}));
    float closest = std::numeric_limits<float>::max();
    const double end = world->clock().time + 20;
    while ((a.hasPath() || b.hasPath()) && world->clock().time < end) {
        Frames(1);
        // Measured every frame, because the agents are close for a short time only and a coarser
        // sample could miss it.
        closest = std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
    }
    EXPECT_GT(closest, 0.8f);  // two radii of 0.5, give or take the steering
    EXPECT_GT(a.transform().position().z, 8.0f);
    EXPECT_LT(b.transform().position().z, -8.0f);
}

TEST_F(NavAgentTest, AMeshIsBuiltAgainWhenASceneOpens) {
    Block("Near", 0, 0, {10, 1, 10});
    Block("Far", 0, 20, {10, 1, 10});
    NavMeshAgent& agent = Agent("Walker", {0, 0, 0});
    Frames(1);
    ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathPartial);

    // A second scene bridges the gap.
    Scene& bridgeScene = world->CreateScene("Bridge");
    auto bridge = std::make_unique<GameObject>("Bridge");
    // The bridge spans z = 4 to 16, overlapping each island by 1, and its top is level with theirs
    // at y = 0.
    bridge->transform().SetPosition({0, -0.5f, 10});
    bridge->AddComponent<BoxCollider>().size = {4, 1, 12};
    world->AddRoot(bridgeScene, std::move(bridge));
    // The count is taken after the scene has come in, and no frame runs before the next call.
    // SetDestination itself must therefore notice the change and rebuild, exactly once.
    const int builds = world->GetSystem<NavWorld>().buildCount();
    ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
    EXPECT_EQ(world->GetSystem<NavWorld>().buildCount(), builds + 1);
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathComplete);
    WalkFor(agent, 15);
    EXPECT_LT(glm::distance(agent.transform().position(), Vector3(0, 0, 20)), 0.2f);
}

TEST_F(NavAgentTest, ACopiedAgentTakesAPlaceOfItsOwnInTheCrowd) {
    Block("Floor", 0, 0, {20, 1, 20});
    NavMeshAgent& original = Agent("Original", {-3, 0, 0});
    Frames(1);
    ASSERT_TRUE(original.SetDestination({-3, 0, 8}));
    RunFor(0.5);
    // The copy is made while the original is walking, the moment at which a shared place or path
    // would show.
    GameObject& copyObject = GameObject::Instantiate(original.gameObject(), Vector3(3, 0, 0), Quaternion(1, 0, 0, 0));
    NavMeshAgent& copy = *copyObject.GetComponent<NavMeshAgent>();
    // The original's destination does not pass to the copy, which needs one of its own.
    EXPECT_FALSE(copy.hasPath());
    ASSERT_TRUE(copy.SetDestination({3, 0, -8}));
    // The whole world advances here, so the original walks on as well; the second call only gives
    // it time to finish. The goals lie in opposite directions, so neither agent could arrive by
    // following the other.
    WalkFor(copy, 10);
    WalkFor(original, 10);
    EXPECT_LT(glm::distance(copy.transform().position(), Vector3(3, 0, -8)), 0.2f);
    EXPECT_LT(glm::distance(original.transform().position(), Vector3(-3, 0, 8)), 0.2f);
}

// A size of zero means that no block is made at all. The error is a piece of the message that must
// be logged.
struct BadGeometryCase {
    const char* name;
    Vector3 size;
    const char* error;
};

class NavBadGeometryTest : public NavAgentTest, public ::testing::WithParamInterface<BadGeometryCase> {};

TEST_P(NavBadGeometryTest, GivesAnErrorAndAgentsThatStand) {
    const BadGeometryCase& c = GetParam();
    LogCapture log;
    // A NaN compares unequal to everything, itself included, so the "not a number" case does get
    // its block.
    if (c.size != Vector3(0)) Block("Broken", 0, 0, c.size);
    NavMeshAgent& agent = Agent("Walker", {1, 0, 1});
    // No destination has been asked for yet: running frames with an agent present is enough to
    // bring up the errors.
    Frames(2);
    EXPECT_TRUE(log.ContainsError(c.error)) << c.name;
    EXPECT_TRUE(log.ContainsError("the agents stand")) << c.name;
    EXPECT_FALSE(agent.SetDestination({5, 0, 5}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::PathInvalid);
    RunFor(1);
    // Exactly where it was placed: without a mesh the agent is neither moved nor snapped to a
    // surface.
    EXPECT_EQ(agent.transform().position(), Vector3(1, 0, 1));
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_FALSE(agent.isOnNavMesh());
    // Asked again, the same broken scenes are not measured again.
    const int builds = world->GetSystem<NavWorld>().buildCount();
    Frames(3);
    EXPECT_EQ(world->GetSystem<NavWorld>().buildCount(), builds);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The narrow strip is 0.3 wide, less than the width of 1 that an agent of radius 0.5 takes up, so
// it has a surface but nowhere to stand.
INSTANTIATE_TEST_SUITE_P(Cases, NavBadGeometryTest,
                         ::testing::Values(BadGeometryCase{"empty", {0, 0, 0}, "there is no walkable geometry"},
                                           BadGeometryCase{"not a number", {kNaN, 1, 10}, "Broken: its box collider"},
                                           BadGeometryCase{"huge", {1e7f, 1, 1e7f}, "more than the mesh can measure"},
                                           BadGeometryCase{"too narrow", {0.3f, 1, 30}, "no surface is wide"}),
                         NamedCase());

}  // namespace
}  // namespace snowroll::test
