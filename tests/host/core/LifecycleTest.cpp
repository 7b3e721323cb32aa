/*
 * Checks the order of a behaviour's callbacks over its life and the world's rules for time,
 * activation, copying and lookup. A Recorder writes each callback as "label.Callback" through a
 * global pointer into the fixture's list, and tests compare that list as a whole, so a missing,
 * extra or misplaced call fails. Most tests build a small tree, tick the world by a chosen time
 * and clear the list just before the part they are about.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

// Recorder holds no link to the fixture, so its callbacks reach the running test's list through
// this pointer. While it is null nothing is recorded.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Behaviour {
    SNOWROLL_BEHAVIOUR(Recorder)
public:
    std::string label = "r";
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Ping() { Log("Ping"); }
    // Shows where the end of a frame falls among the callbacks, since its mark goes into the same
    // list as theirs.
    Routine AtEndOfFrame() {
        co_await wait::EndOfFrame();
        Log("EndOfFrame");
    }

private:
    void Log(const char* what) {
        if (g_events) g_events->push_back(label + "." + what);
    }
};
SNOWROLL_REGISTER(Recorder, {SNOWROLL_FIELD(Recorder, label)}, {SNOWROLL_METHOD(Recorder, Ping)})

class Holder : public Behaviour {
    SNOWROLL_BEHAVIOUR(Holder)
public:
    // Three shapes of reference for the copy test: to an object, to a behaviour, and a list of
    // transforms.
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    std::vector<Ref<Transform>> points;
};
SNOWROLL_REGISTER(Holder,
                  {SNOWROLL_FIELD(Holder, target), SNOWROLL_FIELD(Holder, recorder), SNOWROLL_FIELD(Holder, points)},
                  {})

class LifecycleTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        g_events = &events;
    }
    void TearDown() override {
        // The base goes first and the pointer is cleared after it, so a callback that runs during
        // the teardown still finds a live list.
        WorldFixture::TearDown();
        g_events = nullptr;
    }
    // On an active object Awake and OnEnable run inside AddComponent, before the label is set, and
    // so are recorded under the default "r". Under an inactive parent they wait and carry the
    // given label.
    Recorder& Add(GameObject& o, const char* label) {
        auto& r = o.AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, OneFrameRunsInTheFixedOrder) {
    auto& o = Make("A");
    Add(o, "a");
    events.clear();  // Awake came before the label was set
    world->Tick(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, PhysicsStepsComeFromAnAccumulatorOfScaledTime) {
    auto& o = Make("A");
    Add(o, "a");
    int steps = 0;
    // Adds the steps recorded since the last call and empties the list, so no step is counted
    // twice.
    auto count = [&] {
        steps += static_cast<int>(std::count(events.begin(), events.end(), "a.FixedUpdate"));
        events.clear();
    };
    Frames(60);  // one second at 60 fps
    count();
    // One second of frames divided by the 0.02 s step gives 50, although a frame of 1/60 s is
    // shorter than a step: the time left over is carried to the next frame.
    EXPECT_EQ(steps, 50);
    world->SetTimeScale(0);
    steps = 0;
    Frames(30);
    count();
    EXPECT_EQ(steps, 0);
    world->SetTimeScale(1);
    steps = 0;
    world->Tick(5.0f);  // a long stall is clamped to 0.333 s
    count();
    // 0.333 / 0.02 = 16.65, so 16 whole steps run. Without the clamp, 5 s would ask for 250.
    EXPECT_EQ(steps, 16);
    EXPECT_FLOAT_EQ(world->clock().deltaTime, 0.333f);
}

TEST_F(LifecycleTest, ABadTimeScaleIsRefusedAndTheClockGoesOn) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), -1.0f, -kInf, kInf}) {
        SCOPED_TRACE(bad);
        world->SetTimeScale(0.5f);
        LogCapture log;
        // Both ways to set the scale must refuse the value, each with an error of its own, which
        // makes the two errors expected below.
        world->SetTimeScale(bad);
        Time::SetTimeScale(bad);
        EXPECT_EQ(log.ErrorCount(), 2);
        EXPECT_TRUE(log.ContainsError("time scale"));
        EXPECT_FLOAT_EQ(world->clock().timeScale, 0.5f);
        const double before = world->clock().time;
        world->Tick(0.1f);
        // The clock still runs at the scale set before the bad one: 0.1 s * 0.5 = 0.05 s.
        EXPECT_NEAR(world->clock().time - before, 0.05, 1e-6);
    }
}

TEST_F(LifecycleTest, AFrameOfNoFiniteLengthCountsAsNoTime) {
    // Scale 0 is tried as well because infinity times 0 is NaN, so scaling alone would not keep
    // the clock finite.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        world->SetTimeScale(scale);
        LogCapture log;
        world->Tick(std::numeric_limits<float>::infinity());
        world->Tick(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(log.ErrorCount(), 2);
        EXPECT_TRUE(std::isfinite(world->clock().time));
        EXPECT_TRUE(std::isfinite(world->clock().unscaledTime));
    }
    world->SetTimeScale(1);
    const double before = world->clock().time;
    world->Tick(0.1f);
    EXPECT_NEAR(world->clock().time - before, 0.1, 1e-6);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationEnablesThem) {
    auto& parent = Make("P");
    auto& child = Make("C", &parent);
    Add(child, "c");
    world->Tick(0.01f);
    events.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays set while its parent is off; that is why switching the parent on
    // is enough to enable it again.
    EXPECT_TRUE(child.activeSelf());
    world->Tick(0.01f);
    parent.SetActive(true);
    // The tick in between adds no entry, as an inactive object gets no updates, and Awake is not
    // run a second time.
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, AnObjectCreatedInactiveIsAwokenOnFirstActivation) {
    auto& parent = Make("P");
    parent.SetActive(false);
    auto& child = Make("C", &parent);
    Add(child, "c");
    EXPECT_TRUE(events.empty());
    parent.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    auto& o = Make("A");
    auto& r = Add(o, "a");
    Ref<GameObject> ref(&o);
    Ref<Recorder> rec(&r);
    world->Tick(0.01f);
    events.clear();
    GameObject::Destroy(&o);
    // The object is still whole after the Destroy call: it can start a routine, which gets its end
    // of frame before OnDisable and OnDestroy run.
    r.StartRoutine(r.AtEndOfFrame());
    EXPECT_TRUE(ref);
    world->Tick(0.001f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rec);
    // FixedUpdate is missing because the two ticks make only 0.011 s together, less than one step
    // of 0.02 s.
    EXPECT_EQ(events,
              (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.EndOfFrame", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InstantiateRemapsReferencesInsideTheCopy) {
    auto& original = Make("Template");
    auto& inner = Make("Inner", &original);
    auto& outside = Make("Outside");
    auto& holder = original.AddComponent<Holder>();
    auto& innerRecorder = Add(inner, "inner");
    holder.target = &inner;
    holder.recorder = &innerRecorder;
    // One point lies inside the copied tree and one outside it, so both outcomes of the remapping
    // show up in the same list.
    holder.points = {Ref<Transform>(&inner.transform()), Ref<Transform>(&outside.transform())};

    GameObject& copy = GameObject::Instantiate(original, Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
    auto* copied = copy.GetComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    GameObject* copiedInner = copy.FindChild("Inner");
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_EQ(copied->target.Get(), copiedInner);
    EXPECT_EQ(copied->recorder.Get(), copiedInner->GetComponent<Recorder>());
    EXPECT_EQ(copied->points[0].Get(), &copiedInner->transform());
    EXPECT_EQ(copied->points[1].Get(), &outside.transform());  // outside the subtree: kept
    EXPECT_EQ(copiedInner->GetComponent<Recorder>()->label, "inner");
    EXPECT_FLOAT_EQ(copy.transform().position().x, 5);
}

TEST_F(LifecycleTest, FindsByPathTagAndComponent) {
    auto& root = Make("Player");
    auto& ball = Make("SnowBall", &root);
    ball.SetTag("SnowBall");
    Add(ball, "ball");
    EXPECT_EQ(GameObject::Find("Player/SnowBall"), &ball);
    EXPECT_EQ(GameObject::FindWithTag("SnowBall"), &ball);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(ball.GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
    // The tag search skips inactive objects, and the component search reaches them only when asked
    // to with true.
    ball.SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("SnowBall"), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, SiblingIndexReadsAndMoves) {
    auto& parent = Make("P");
    auto& a = Make("a", &parent);
    auto& b = Make("b", &parent);
    auto& c = Make("c", &parent);
    // Moving c to the front shifts the others back by one: a, b, c becomes c, a, b.
    c.SetSiblingIndex(0);
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_EQ(b.GetSiblingIndex(), 2);
}

}  // namespace
}  // namespace snowroll
