/*
 * Checks which trigger reports the physics world sends, to whom, in which order and on which step.
 * Tests build colliders, attach a ReportLog to the objects that should be heard, advance whole
 * frames of one physics step, and compare the shared log's lines. Taking the log also empties it,
 * so a check sees just what was reported since the last take. Later tests use behaviours that
 * change the world from inside a report, to pin down what happens to pairs still waiting to be
 * told.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "host/physics/ShapeOverlap.h"
#include "support/CaseName.h"

namespace snowroll::test {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

// The reports of each step, with runs of identical steps folded: {lines, steps}.
using Trace = std::vector<std::pair<Lines, int>>;

class TriggerReportTest : public PhysicsFixture {
protected:
    // Takes the log after every step, so reports from different steps never mix. A step equal to
    // the one before only raises its count: three quiet steps become {{}, 3}.
    Trace RunTrace(int steps) {
        Trace trace;
        for (int i = 0; i < steps; ++i) {
            Steps();
            Lines step = Take();
            if (!trace.empty() && trace.back().first == step)
                trace.back().second++;
            else
                trace.push_back({step, 1});
        }
        return trace;
    }
};

TEST_F(TriggerReportTest, MoverWalkingThroughABoxTriggerEntersStaysAndLeaves) {
    Listen(Box("Gate", {0, 1, 0}, {2, 2, 2}, true).gameObject());
    // The extra 0.05 keeps contact away from the edge of a step. The capsule touches at z = -1.5;
    // the racer is at -1.55 after 15 steps and at -1.45 after 16, so rounding cannot shift the
    // expected step.
    auto& racer = Racer("Racer", {0, 0, -3.05f});
    Listen(racer.gameObject());
    Walk(racer, {0, 0, 0.1f});

    // The capsule (radius 0.5) first touches the gate's near face on step 16
    // and is clear of its far face from step 46.
    const Trace expected = {
        {{}, 15},
        {{"Gate enter Racer", "Racer enter Gate"}, 1},
        {{"Gate stay Racer", "Racer stay Gate"}, 29},
        {{"Gate exit Racer", "Racer exit Gate"}, 1},
        {{}, 10},
    };
    // Steps 17 to 45 give the 29 stays, and the counts add up to the 56 steps run.
    EXPECT_EQ(RunTrace(56), expected);
}

TEST_F(TriggerReportTest, GrowingBallTouchesAStaticTriggerWhenItsWorldRadiusReachesIt) {
    Listen(Box("Pad", {3, 0.5f, 0}, {2, 1, 2}, true).gameObject());
    GameObject& root = Make("Racer");
    // Two static volumes do not report to each other, so the ball's root carries a MovableBody.
    root.AddComponent<MovableBody>();
    GameObject& ball = Make("SnowBall", &root);
    ball.SetTag("SnowBall");
    ball.transform().SetLocalPosition({0, 0.5f, 0});
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.isTrigger = true;
    Listen(ball);

    // The pad's near face is 2 away: the ball of radius 0.5 × scale reaches it at scale 4.
    float scale = 1.05f;
    // The limit of 100 ends the loop if no report ever comes, leaving the checks below to fail.
    int steps = 0;
    while (lines.empty() && steps < 100) {
        ball.transform().SetLocalScale(Vector3(scale));
        Steps();
        scale += 0.1f;
        ++steps;
    }
    // The loop raises the scale after the step, so the scale that touched is one increment back.
    // At 3.95 the radius is 1.975 and falls short of 2; at 4.05 it is 2.025 and touches.
    const float reachedAt = scale - 0.1f;
    EXPECT_NEAR(reachedAt, 4.05f, 1e-3f);
    EXPECT_NEAR(sphere.worldRadius(), 0.5f * reachedAt, 1e-4f);
    EXPECT_EQ(Take(), (Lines{"Pad enter SnowBall", "SnowBall enter Pad"}));
}

// `leave` breaks up an overlapping pair, `onLeave` lists what the following step's frame reports,
// and `back` undoes the change.
struct LeaveCase {
    const char* name;
    std::function<void(BoxCollider& zone, CharacterController& racer)> leave;
    Lines onLeave;
    std::function<void(BoxCollider& zone, CharacterController& racer)> back;  // empty: no way back
};

class PairLeaveTest : public TriggerReportTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PairLeaveTest, PairLeavesWhenEitherSideGoesAndEntersAgainWhenItReturns) {
    const LeaveCase& c = GetParam();
    auto& zone = Box("Zone", {0, 1, 0}, {4, 4, 4}, true);
    Listen(zone.gameObject());
    auto& racer = Racer("Racer", {0, 0, 0});
    Listen(racer.gameObject());
    // The first step gives the enters and the second the stays; both are taken together.
    Steps(2);
    ASSERT_EQ(Take(), (Lines{"Zone enter Racer", "Racer enter Zone", "Zone stay Racer", "Racer stay Zone"}));
    // One pair is held, although both of its sides are told.
    EXPECT_EQ(physics->Overlaps().size(), 1u);

    c.leave(zone, racer);
    Steps();
    EXPECT_EQ(Take(), c.onLeave);
    EXPECT_TRUE(physics->Overlaps().empty());
    // A second step with an empty log shows that the exit is told once and not repeated.
    Steps();
    EXPECT_EQ(Take(), Lines{});

    // A row built with nullptr holds an empty function, which tests false, so destroyed sides skip
    // the return.
    if (c.back) {
        c.back(zone, racer);
        Steps();
        EXPECT_EQ(Take(), (Lines{"Zone enter Racer", "Racer enter Zone"}));
    }
}

// Who hears the exit depends on what went. Switching off a component leaves the object's ReportLog
// listening, so both sides write; a deactivated or destroyed object no longer writes and only the
// other side does. In the destroy rows the stays come first and the exits follow within the same
// frame.
const std::vector<LeaveCase> kLeaveCases = {
    {"trigger switched off",
     [](BoxCollider& z, CharacterController&) { z.SetEnabled(false); },
     {"Zone exit Racer", "Racer exit Zone"},
     [](BoxCollider& z, CharacterController&) { z.SetEnabled(true); }},
    {"mover switched off",
     [](BoxCollider&, CharacterController& r) { r.SetEnabled(false); },
     {"Zone exit Racer", "Racer exit Zone"},
     [](BoxCollider&, CharacterController& r) { r.SetEnabled(true); }},
    {"trigger's object deactivated",
     [](BoxCollider& z, CharacterController&) { z.gameObject().SetActive(false); },
     {"Racer exit Zone"},
     [](BoxCollider& z, CharacterController&) { z.gameObject().SetActive(true); }},
    {"racer deactivated",
     [](BoxCollider&, CharacterController& r) { r.gameObject().SetActive(false); },
     {"Zone exit Racer"},
     [](BoxCollider&, CharacterController& r) { r.gameObject().SetActive(true); }},
    {"trigger turned solid",
     [](BoxCollider& z, CharacterController&) { z.isTrigger = false; },
     {"Zone exit Racer", "Racer exit Zone"},
     [](BoxCollider& z, CharacterController&) { z.isTrigger = true; }},
    // A destroy takes effect at the end of the frame, after that frame's step.
    {"trigger's object destroyed",
     [](BoxCollider& z, CharacterController&) { GameObject::Destroy(&z.gameObject()); },
     {"Zone stay Racer", "Racer stay Zone", "Racer exit Zone"},
     nullptr},
    {"trigger component destroyed",
     [](BoxCollider& z, CharacterController&) { GameObject::Destroy(&z); },
     {"Zone stay Racer", "Racer stay Zone", "Zone exit Racer", "Racer exit Zone"},
     nullptr},
    {"racer destroyed",
     [](BoxCollider&, CharacterController& r) { GameObject::Destroy(&r.gameObject()); },
     {"Zone stay Racer", "Racer stay Zone", "Zone exit Racer"},
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Leaves, PairLeaveTest, ::testing::ValuesIn(kLeaveCases), NamedCase());

// `build` receives the running test, so a row can use the fixture's helpers and its physics world.
struct QuietCase {
    const char* name;
    std::function<void(TriggerReportTest&)> build;
};

class QuietPairTest : public TriggerReportTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietPairTest, NoReportsBetweenStaticVolumesWithinOneRacerOrAcrossIgnoredLayers) {
    GetParam().build(*this);
    // Three steps leave room for a wrong enter and for wrong stays after it.
    Steps(3);
    EXPECT_EQ(Take(), Lines{});
}

// The volumes in each row touch or overlap, so distance does not explain the silence; the kind of
// pair does.
const std::vector<QuietCase> kQuietCases = {
    {"two static triggers",
     [](TriggerReportTest& t) {
         t.Listen(t.Box("A", {0, 0, 0}, {2, 2, 2}, true).gameObject());
         t.Listen(t.Box("B", {1, 0, 0}, {2, 2, 2}, true).gameObject());
     }},
    {"static trigger in a static wall",
     [](TriggerReportTest& t) {
         t.Listen(t.Box("A", {0, 0, 0}, {2, 2, 2}, true).gameObject());
         t.Listen(t.Box("B", {0, 0, 0}, {4, 4, 4}, false).gameObject());
     }},
    {"a racer's ball and detector inside its own capsule",
     [](TriggerReportTest& t) {
         // Capsule, ball and detector all sit under one racer root, which is what keeps them quiet
         // toward each other.
         auto& racer = t.Racer("Racer", {0, 0, 0});
         t.Listen(racer.gameObject());
         auto& ball = t.Make("SnowBall", &racer.gameObject()).AddComponent<SphereCollider>();
         ball.isTrigger = true;
         t.Listen(ball.gameObject());
         t.Listen(t.Box("Detector", {0, 1, 0}, {2, 2, 2}, true, &racer.gameObject()).gameObject());
     }},
    {"a solid floor under a mover",
     [](TriggerReportTest& t) {
         t.Listen(t.Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, false).gameObject());
         t.Listen(t.Racer("Racer", {0, 0, 0}).gameObject());
     }},
    {"a floor layer kept apart from the ball layer",
     [](TriggerReportTest& t) {
         // The ball sits at the origin with its default radius of 0.5 and so reaches below the
         // floor's top at y = 0. The ignored layer pair is the condition this row adds.
         t.physics->IgnoreLayerCollision(8, 9);
         t.Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, false).layer = 8;
         GameObject& root = t.Make("Racer");
         root.AddComponent<MovableBody>();
         auto& ball = t.Make("SnowBall", &root).AddComponent<SphereCollider>();
         ball.isTrigger = true;
         ball.layer = 9;
         t.Listen(ball.gameObject());
     }},
};

INSTANTIATE_TEST_SUITE_P(Quiet, QuietPairTest, ::testing::ValuesIn(kQuietCases), NamedCase());

// The ball's centre is at z = 1.2 and its radius 0.5 reaches 1.7, past the near side of B's
// capsule at 1.5. The two capsules stand 2 apart and do not touch, so the ball makes the only
// pair.
TEST_F(TriggerReportTest, TwoRacersReportToEachOtherThroughTheirBalls) {
    auto& a = Racer("A", {0, 0, 0});
    auto& ball = Make("BallOfA", &a.gameObject()).AddComponent<SphereCollider>();
    ball.transform().SetLocalPosition({0, 0.5f, 1.2f});
    ball.isTrigger = true;
    Listen(ball.gameObject());
    auto& b = Racer("B", {0, 0, 2.0f});
    Listen(b.gameObject());
    Steps();
    EXPECT_EQ(Take(), (Lines{"BallOfA enter B", "B enter BallOfA"}));
}

// Field spans x from -5 to 15 and holds the racer both before and after the jump, while First and
// Later lie around x = 0 and x = 10. The boxes are created in the order Field, Later, First, the
// reverse of the expected reports, so creation order cannot produce the right answer by chance.
TEST_F(TriggerReportTest, ExitsComeBeforeEntersAndEntersBeforeStaysWithinAStep) {
    Listen(Box("Field", {5, 1, 0}, {20, 4, 4}, true).gameObject());
    Listen(Box("Later", {10, 1, 0}, {2, 2, 2}, true).gameObject());
    Listen(Box("First", {0, 1, 0}, {2, 2, 2}, true).gameObject());
    auto& racer = Racer("Racer", {0, 0, 0});
    Listen(racer.gameObject());
    Steps();
    // Discards the enters of the first step.
    Take();
    racer.transform().SetPosition({10, 1, 0});
    Steps();
    EXPECT_EQ(Take(), (Lines{"First exit Racer", "Racer exit First", "Later enter Racer", "Racer enter Later",
                             "Field stay Racer", "Racer stay Field"}));
}

// Switches another trigger off when something enters its own.
class SwitchOffOnEnter : public Behaviour {
    SNOWROLL_BEHAVIOUR(SwitchOffOnEnter)
public:
    Ref<BoxCollider> other;
    void OnTriggerEnter(Collider&) override {
        if (other) other->SetEnabled(false);
    }
};

// The enter is told first and switches the held trigger off, so that pair's
// stay is not told; the pair still leaves, on the next step.
TEST_F(TriggerReportTest, AStayingPairSwitchedOffByAnEarlierReportLeavesOnTheNextStep) {
    auto& held = Box("Held", {0, 1, 0}, {4, 4, 4}, true);
    Listen(held.gameObject());
    auto& racer = Racer("Racer", {0, 0, 0});
    Listen(racer.gameObject());
    Steps(2);
    Take();

    auto& switcher = Box("Switch", {0, 1, 0}, {2, 2, 2}, true);
    // The added trigger overlaps the racer at once, so its enter falls on the same step as Held's
    // stay.
    switcher.gameObject().AddComponent<SwitchOffOnEnter>().other = &held;
    Listen(switcher.gameObject());
    Steps();
    // Racer is told before Switch here, while Held is told before Racer below: within a pair, the
    // collider created earlier hears first.
    EXPECT_EQ(Take(), (Lines{"Racer enter Switch", "Switch enter Racer"}));
    Steps();
    EXPECT_EQ(Take(), (Lines{"Held exit Racer", "Racer exit Held", "Racer stay Switch", "Switch stay Racer"}));
    Steps();
    EXPECT_EQ(Take(), (Lines{"Racer stay Switch", "Switch stay Racer"}));
}

TEST_F(TriggerReportTest, StillCollidersFollowTheirParentsAndTheirOwnChanges) {
    // Lift is parented to the trolley and never moved itself; only its parent's position changes.
    GameObject& trolley = Make("Trolley");
    Listen(Box("Lift", {0, 1, 0}, {2, 2, 2}, true, &trolley).gameObject());
    auto& racer = Racer("Racer", {0, 0, 10});
    Steps();
    EXPECT_EQ(Take(), Lines{});

    trolley.transform().SetPosition({0, 0, 10});
    Steps();
    // Only Lift has a log, so each change gives one line instead of two.
    EXPECT_EQ(Take(), (Lines{"Lift enter Racer"}));
    trolley.transform().SetPosition({0, 0, 20});
    Steps();
    EXPECT_EQ(Take(), (Lines{"Lift exit Racer"}));

    // A still wall that grows through its setter blocks at its new size.
    auto& wall = Box("Wall", {0, 1, 15}, {2, 2, 0.5f}, false);
    // Lets the wall stand for one step at its first size, so that the growth below changes a wall
    // already in the world.
    Steps();
    wall.SetSize({2, 2, 6});
    Walk(racer, {0, 0, 0.1f});
    Steps(30);
    // The grown wall's near face is at 15 - 3 = 12. Thirty steps of 0.1 would carry the racer from
    // z = 10 to 13, still clear of the old face at 14.75, so stopping near 12 proves that the new
    // size counts.
    EXPECT_NEAR(racer.transform().position().z, 12 - racer.radius - racer.skinWidth, 0.02f);
}

// Switches its own trigger off and destroys whatever entered, once.
class TakeOnce : public Behaviour {
    SNOWROLL_BEHAVIOUR(TakeOnce)
public:
    int routinesRun = 0;
    void OnTriggerEnter(Collider& other) override {
        // Switching the collider off inside the report is what limits this to one taker: the other
        // racer's enter from the same step is then dropped.
        if (auto* own = GetComponent<BoxCollider>()) own->SetEnabled(false);
        GameObject::Destroy(&other.gameObject());
        StartRoutine(Count());
    }

private:
    // Waits for the next physics step before counting, so the routine has to outlive the report
    // that started it.
    Routine Count() {
        co_await wait::NextPhysicsStep();
        ++routinesRun;
    }
};

TEST_F(TriggerReportTest, AReportMaySwitchCollidersOffDestroyObjectsAndStartRoutines) {
    // The box spans x from -3 to 3, so both racers overlap it in the same step, and they stand far
    // enough apart not to touch.
    auto& pickup = Box("Pickup", {0, 1, 0}, {6, 2, 2}, true);
    Listen(pickup.gameObject());
    auto& taker = pickup.gameObject().AddComponent<TakeOnce>();
    Listen(Racer("First", {-1.5f, 0, 0}).gameObject());
    Listen(Racer("Second", {1.5f, 0, 0}).gameObject());

    Steps();
    // The second racer's enter is dropped: the pickup was off by then. The
    // first racer is destroyed at the end of the frame and leaves.
    EXPECT_EQ(Take(), (Lines{"Pickup enter First", "First enter Pickup", "Pickup exit First"}));
    EXPECT_EQ(GameObject::Find("First"), nullptr);
    // Gives the waiting routine a physics step to resume on, and shows that no late report
    // follows.
    Steps(2);
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(taker.routinesRun, 1);
    // Second survives because its enter was never told, so nothing asked for it to be destroyed.
    EXPECT_NE(GameObject::Find("Second"), nullptr);
}

// Copies the first collider whose exit it hears.
class CopyOnExit : public Behaviour {
    SNOWROLL_BEHAVIOUR(CopyOnExit)
public:
    Ref<GameObject> copy;
    void OnTriggerExit(Collider& other) override {
        // The copy is made while the original is on its way out, so Instantiate must still find
        // its components in place. Once `copy` is set, later exits are ignored.
        if (!copy) copy = &GameObject::Instantiate(other.gameObject());
    }
};

TEST_F(TriggerReportTest, AnExitReportMayCopyTheObjectThatIsBeingDestroyed) {
    auto& zone = Box("Zone", {0, 1, 0}, {4, 4, 4}, true);
    Listen(zone.gameObject());
    auto& copier = zone.gameObject().AddComponent<CopyOnExit>();
    auto& racer = Racer("Racer", {0, 0, 0});
    Listen(racer.gameObject());
    Steps();
    GameObject::Destroy(&racer.gameObject());
    // The racer is still there for this step; it goes at the end of the frame, and that exit makes
    // the copy.
    Steps();
    ASSERT_TRUE(copier.copy);
    EXPECT_NE(copier.copy->GetComponent<CharacterController>(), nullptr);
    EXPECT_EQ(copier.copy->GetComponents<ReportLog>().size(), 1u);
    // Drops the lines from the original's last frame, so that only the copy's reports remain to be
    // checked.
    Take();
    Steps();
    // The copy enters as a new pair. It writes under the name Racer into the same log, so the name
    // and the log pointer were both copied.
    EXPECT_EQ(Take(), (Lines{"Zone enter Racer", "Racer enter Zone"}));
}

// Turns the gate solid once the racer has left it over its far side.
class ReturnBlocker : public Behaviour {
    SNOWROLL_BEHAVIOUR(ReturnBlocker)
public:
    void OnTriggerExit(Collider& other) override {
        auto* gate = GetComponent<BoxCollider>();
        // An exit is told on whichever side the racer leaves; comparing z closes the gate only
        // behind one that got through, not one that backed out.
        if (gate && other.transform().position().z > transform().position().z) gate->SetTrigger(false);
    }
};

TEST_F(TriggerReportTest, ATriggerTurnedSolidBlocksMoversFromTheNextStepOn) {
    auto& gate = Box("Gate", {0, 1, 0}, {4, 2, 1}, true);
    gate.gameObject().AddComponent<ReturnBlocker>();
    auto& racer = Racer("Racer", {0, 0, -2});
    auto& walker = Walk(racer, {0, 0, 0.1f});
    // Forty steps of 0.1 take the racer from z = -2 to about 2. It is clear of the gate from z = 1
    // on, the far face at 0.5 plus its radius, so the gate turns solid without holding it.
    Steps(40);
    ASSERT_FALSE(gate.isTrigger);
    const float beyond = racer.transform().position().z;
    EXPECT_GT(beyond, 1.0f);

    // Unblocked, the way back would end near z = -2, well past the gate.
    walker.step = {0, 0, -0.1f};
    Steps(40);
    // Stopped by the gate's far face (z = 0.5), a skin away.
    const float z = racer.transform().position().z;
    EXPECT_GE(z, 0.5f + racer.radius);
    // The two bounds allow a gap of up to two skin widths, but no reach into the gate.
    EXPECT_LE(z, 0.5f + racer.radius + 2 * racer.skinWidth);
}

}  // namespace
}  // namespace snowroll::test
