/*
 * Checks when routines resume and what ends them. Waiter's routines suspend on the different waits
 * and mark each step with the frame number; tests start them, move the world on and compare the
 * marks with frames counted from the one at the start. The second theme is ownership: a routine
 * ends with the behaviour that started it and with the one whose code it runs, while a routine
 * that awaited it goes on. Counts of running routines show that none is left behind.
 */
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

// Records at which frame and time each step of its routines ran.
class Waiter : public Behaviour {
    SNOWROLL_BEHAVIOUR(Waiter)
public:
    std::vector<std::string> marks;
    bool flag = false;

    // A mark made between two ticks carries the number of the frame last run, so the first step of
    // a routine started at frame f is marked f.
    void Mark(const std::string& what) { marks.push_back(what + "@" + std::to_string(Time::frameCount())); }
    Routine WaitSeconds(double s) {
        Mark("begin");
        co_await wait::Seconds(s);
        Mark("end");
    }
    Routine WaitFrame() {
        co_await wait::NextFrame();
        Mark("frame");
    }
    Routine WaitEndOfFrame() {
        co_await wait::EndOfFrame();
        Mark("eof");
    }
    Routine WaitStep() {
        co_await wait::NextPhysicsStep();
        Mark("step");
    }
    Routine WaitFlag() {
        co_await wait::Until([this] { return flag; });
        Mark("flag");
    }
    Routine Inner() {
        Mark("inner-begin");
        co_await wait::NextFrame();
        Mark("inner-end");
    }
    Routine Outer() {
        co_await Inner();
        Mark("outer-end");
    }
    Routine Forever() {
        for (;;) co_await wait::NextFrame();
    }
    Routine OneFrame() { co_await wait::NextFrame(); }
    // Notes how deep in the stack each frame resumes it, handing over to an
    // awaited routine and back every frame.
    std::vector<const void*> depths;
    // OneFrame ends and hands control back here each frame. If that hand-over nested one resume
    // inside another, the noted addresses would move further with every frame.
    Routine NoteDepthEachFrame() {
        for (;;) {
            depths.push_back(StackDepth());
            co_await OneFrame();
        }
    }
    // Kept out of line so that it has a stack frame of its own, whose address follows the depth of
    // the caller.
    [[gnu::noinline]] static const void* StackDepth() { return __builtin_frame_address(0); }
    Routine Long() {
        Mark("long-begin");
        co_await wait::Seconds(1);
        Mark("long-end");
    }
    // Ends itself from within: the deactivation comes while this code is running, which still
    // reaches its co_await, but "left" must never be marked.
    Routine LeaveFromInside() {
        Mark("leave");
        gameObject().SetActive(false);
        co_await wait::Seconds(1);
        Mark("left");
    }
    // Splits ownership: this behaviour's routine waits while the awaited one runs the code of
    // other, so other can go away on its own.
    Routine AwaitOther(Waiter& other, Routine (Waiter::*inner)()) {
        co_await (other.*inner)();
        Mark("after-other");
    }
    void Ping() { Mark("ping"); }
    void Update() override { Mark("update"); }
};
SNOWROLL_REGISTER(Waiter, {}, {SNOWROLL_METHOD(Waiter, Ping)})

class RoutineTest : public test::WorldFixture {
protected:
    Waiter& NewWaiter() {
        auto& w = Make("W").AddComponent<Waiter>();
        world->Tick(1.0f / 60);  // Start has run
        // Drops the "update" mark of the tick above, so a test starts with an empty list.
        w.marks.clear();
        return w;
    }
    static bool Has(const Waiter& w, const std::string& mark) {
        return std::find(w.marks.begin(), w.marks.end(), mark) != w.marks.end();
    }
    // How many marks of one kind, at any frame.
    static long Count(const Waiter& w, const std::string& what) {
        // A match at position 0 is a prefix test, and the "@" closes the name: "end" counts
        // "end@12" but not "long-end@12".
        return std::count_if(w.marks.begin(), w.marks.end(),
                             [&](const std::string& m) { return m.rfind(what + "@", 0) == 0; });
    }
};

TEST_F(RoutineTest, EachWaitResumesAtItsMoment) {
    auto& w = NewWaiter();
    const int f = Time::frameCount();
    w.StartRoutine(w.WaitFrame());
    w.StartRoutine(w.WaitEndOfFrame());
    w.StartRoutine(w.WaitStep());
    // Steps depend on the time carried over: NewWaiter left 0.0167 s, this tick makes it 0.0177 s,
    // still under 0.02 s, and the next one makes it 0.0377 s, enough for one step.
    world->Tick(0.001f);  // no physics step this frame
    world->Tick(0.02f);   // one step
    const std::string next = std::to_string(f + 1), after = std::to_string(f + 2);
    // Gives the order within a frame as well: physics waits resume before Update, frame waits
    // after it, and end-of-frame waits last.
    EXPECT_EQ(w.marks, (std::vector<std::string>{"update@" + next, "frame@" + next, "eof@" + next, "step@" + after,
                                                 "update@" + after}));
}

TEST_F(RoutineTest, SecondsResumeOnTheFirstFrameAtOrAfterTheTime) {
    struct Case {
        double wait;
        float frame;
        int framesUntilEnd;
    };
    // A wait of 0 still takes one frame. With frames of 0.1 s, 0.25 s lies between the second and
    // the third and so ends on the third; 0.3 s and 1.0 s fall right on a frame, where rounding
    // must not cost one more.
    for (const Case c : {Case{0.0, 0.1f, 1}, Case{0.25, 0.1f, 3}, Case{0.3, 0.1f, 3}, Case{1.0, 1.0f / 60, 60}}) {
        SCOPED_TRACE(c.wait);
        auto& w = NewWaiter();
        const int f = Time::frameCount();
        w.StartRoutine(w.WaitSeconds(c.wait));
        for (int i = 0; i < c.framesUntilEnd + 2; ++i) world->Tick(c.frame);
        EXPECT_TRUE(Has(w, "end@" + std::to_string(f + c.framesUntilEnd)));
        GameObject::Destroy(&w.gameObject());
    }
}

// At time scale 0 frames go on and frame updates run; the wait and the
// delayed call end half a second after the scale comes back.
TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsAndDelayedCalls) {
    auto& w = NewWaiter();
    w.StartRoutine(w.WaitSeconds(0.5));
    w.Invoke("Ping", 0.5f);
    world->SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(Count(w, "end"), 0);
    EXPECT_EQ(Count(w, "update"), 120);
    EXPECT_TRUE(w.IsInvoking("Ping"));
    world->SetTimeScale(1);
    Frames(29);  // 0.5 s is 30 frames
    EXPECT_EQ(Count(w, "end"), 0);
    EXPECT_EQ(Count(w, "ping"), 0);
    // 29 frames make 0.483 s, just short of the wait. Two more pass 0.5 s with a frame to spare
    // for rounding.
    Frames(2);
    EXPECT_EQ(Count(w, "end"), 1);
    EXPECT_FALSE(w.IsInvoking("Ping"));
    EXPECT_EQ(Count(w, "ping"), 1);
}

TEST_F(RoutineTest, UntilIsCheckedEachFrame) {
    auto& w = NewWaiter();
    w.StartRoutine(w.WaitFlag());
    Frames(5);
    EXPECT_EQ(world->RunningRoutineCount(), 1u);
    w.flag = true;
    Frames(1);
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, AnAwaitedRoutineRunsInsideTheAwaitingOne) {
    auto& w = NewWaiter();
    const int f = Time::frameCount();
    w.StartRoutine(w.Outer());
    // StartRoutine runs the code at once up to the first wait, through the awaited routine too.
    EXPECT_TRUE(Has(w, "inner-begin@" + std::to_string(f)));
    Frames(1);
    EXPECT_TRUE(Has(w, "inner-end@" + std::to_string(f + 1)));
    // The outer routine goes on in the very frame in which the inner one ends.
    EXPECT_TRUE(Has(w, "outer-end@" + std::to_string(f + 1)));
}

TEST_F(RoutineTest, RoutinesEndWithStopDeactivationAndDestruction) {
    auto& a = NewWaiter();
    auto h1 = a.StartRoutine(a.Forever());
    auto h2 = a.StartRoutine(a.Forever());
    a.StopRoutine(h1);
    EXPECT_FALSE(a.IsRunning(h1));
    EXPECT_TRUE(a.IsRunning(h2));
    a.StopAllRoutines();
    EXPECT_FALSE(a.IsRunning(h2));

    auto h3 = a.StartRoutine(a.Forever());
    a.SetEnabled(false);  // a disabled behaviour keeps its routines
    Frames(2);
    EXPECT_TRUE(a.IsRunning(h3));
    a.gameObject().SetActive(false);
    EXPECT_FALSE(a.IsRunning(h3));

    // Switching the object on again does not bring h3 back, so the destruction is tried with a new
    // routine.
    a.gameObject().SetActive(true);
    auto h4 = a.StartRoutine(a.Forever());
    GameObject::Destroy(&a.gameObject());
    Frames(1);
    // Asks the world, because a no longer exists after this frame.
    EXPECT_FALSE(world->IsRunning(h4));
}

TEST_F(RoutineTest, AnAwaitedRoutineEndsWithItsOwnerAndTheAwaitingOneGoesOnAtTheNextFrame) {
    using Leave = void (*)(Waiter&);
    struct Case {
        const char* how;
        Routine (Waiter::*inner)();
        Leave leave;
        int goesOnAfter;  // frames; a destroy takes effect at the end of the next one
    };
    const Leave stays = [](Waiter&) {};
    for (const Case c : {Case{"destroyed", &Waiter::Long, [](Waiter& b) { GameObject::Destroy(&b.gameObject()); }, 2},
                         Case{"deactivated", &Waiter::Long, [](Waiter& b) { b.gameObject().SetActive(false); }, 1},
                         Case{"stopped", &Waiter::Long, [](Waiter& b) { b.StopAllRoutines(); }, 1},
                         Case{"deactivated from inside", &Waiter::LeaveFromInside, stays, 1}}) {
        SCOPED_TRACE(c.how);
        auto& a = NewWaiter();
        auto& b = NewWaiter();
        // Tells after the run whether b still exists; the plain reference must not be used once b
        // is destroyed.
        const Ref<Waiter> other(&b);
        const int f = Time::frameCount();
        const auto handle = a.StartRoutine(a.AwaitOther(b, c.inner));
        c.leave(b);
        RunFor(1.5);
        // Deactivating or stopping ends the inner routine at once, so a goes on at f + 1. A
        // destroy takes effect at the end of f + 1, so a goes on at f + 2.
        EXPECT_TRUE(Has(a, "after-other@" + std::to_string(f + c.goesOnAfter)));
        EXPECT_FALSE(a.IsRunning(handle));
        if (other) {
            EXPECT_FALSE(Has(b, "long-end") || Has(b, "left"));
        }
        GameObject::Destroy(&a.gameObject());
        if (other) GameObject::Destroy(&other->gameObject());
        Frames(1);
    }
}

TEST_F(RoutineTest, ARoutineOfAnotherBehavioursCodeEndsWithThatBehaviour) {
    auto& a = NewWaiter();
    auto& b = NewWaiter();
    // Started by a, but the code works on b's members, so it must not resume once b is gone.
    const auto handle = a.StartRoutine(b.Long());
    GameObject::Destroy(&b.gameObject());
    Frames(1);
    EXPECT_FALSE(a.IsRunning(handle));
    // Runs past the 1 s wait in Long, the moment at which a leftover routine would touch b.
    RunFor(1.5);
    EXPECT_EQ(world->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, UnknownDelayedCallIsAnErrorNotACrash) {
    auto& w = NewWaiter();
    LogCapture log;
    w.Invoke("NoSuchMethod", 0.1f);
    EXPECT_TRUE(log.ContainsError("NoSuchMethod"));
    // Ten frames are about 0.17 s, past the 0.1 s delay, so the refused call would have come due
    // by now.
    Frames(10);
}

TEST_F(RoutineTest, ALongChainOfFrameWaitsDoesNotGrowTheStack) {
    auto& w = NewWaiter();
    w.StartRoutine(w.NoteDepthEachFrame());
    Frames(5000);
    EXPECT_EQ(world->RunningRoutineCount(), 1u);
    // The first note is made inside StartRoutine, every later one from the frame loop.
    ASSERT_EQ(w.depths.size(), 5001u);
    // The first note is left out since its caller differs; the other 5000 must share one address.
    EXPECT_EQ(std::count(w.depths.begin() + 1, w.depths.end(), w.depths[1]), 5000);
}

}  // namespace
}  // namespace snowroll
