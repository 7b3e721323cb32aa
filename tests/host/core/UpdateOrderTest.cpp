// The order of Starts and frame callbacks when behaviours are switched off and
// on, also in the middle of a walk, and which types get which callbacks.
#include <functional>
#include <string>
#include <vector>

#include "host/core/GameObject.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

// Points at the running fixture's calls between SetUp and TearDown and is null otherwise, so a
// callback that fires outside a test records nothing.
std::vector<std::string>* g_calls = nullptr;

// Entries have the form "a.Start", which Of takes apart again.
void Note(const std::string& label, const char* what) {
    if (g_calls) g_calls->push_back(label + "." + what);
}

class Ticker : public Behaviour {
    SNOWROLL_BEHAVIOUR(Ticker)
public:
    std::string label;
    // Each hook runs after its own call is noted, so whatever it sets off is logged behind the
    // entry that caused it.
    std::function<void()> onStart, onUpdate;
    void Start() override {
        Note(label, "Start");
        if (onStart) onStart();
    }
    void FixedUpdate() override { Note(label, "FixedUpdate"); }
    void Update() override {
        Note(label, "Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note(label, "LateUpdate"); }
};
SNOWROLL_REGISTER(Ticker, {}, {})

// An Update the derived type neither declares nor can name.
class HiddenUpdateBase : public Behaviour {
public:
    std::string label = "hidden";

private:
    // A virtual call through Behaviour still lands here, because access is checked against the
    // type named at the call and not the override.
    void Update() override { Note(label, "Update"); }
};
class HiddenUpdate : public HiddenUpdateBase {
    SNOWROLL_BEHAVIOUR(HiddenUpdate)
};
SNOWROLL_REGISTER(HiddenUpdate, {}, {})

class OnlyLate : public Behaviour {
    SNOWROLL_BEHAVIOUR(OnlyLate)
    void LateUpdate() override { Note("late", "LateUpdate"); }
};
SNOWROLL_REGISTER(OnlyLate, {}, {})

class UpdateOrderTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        g_calls = &calls;
    }
    void TearDown() override {
        // The world goes first, while calls can still take notes; the pointer is cleared before
        // the fixture and its vector die.
        WorldFixture::TearDown();
        g_calls = nullptr;
    }
    Ticker& Add(const char* label, bool enabled = true) {
        GameObject& o = Make(label);
        auto& t = o.AddComponent<Ticker>();
        // Set before any Tick, so that even the Start is logged under the right label.
        t.label = label;
        t.SetEnabled(enabled);
        return t;
    }
    // The calls of one kind in the last frame, as labels.
    std::vector<std::string> Of(const std::string& what) const {
        std::vector<std::string> out;
        // The dot is part of the match, so "a.FixedUpdate" does not count as an "Update". For
        // "a.Update", 8 - 6 - 1 leaves one character, "a".
        for (const auto& call : calls)
            if (call.ends_with("." + what)) out.push_back(call.substr(0, call.size() - what.size() - 1));
        return out;
    }
    using Labels = std::vector<std::string>;
    std::vector<std::string> calls;
};

TEST_F(UpdateOrderTest, ABehaviourSwitchedOffAndOnAgainKeepsItsPlace) {
    struct Case {
        const char* how;
        std::function<void(Ticker&, bool)> set;
    };
    const Case cases[] = {
        {"its enabled flag", [](Ticker& t, bool on) { t.SetEnabled(on); }},
        {"its object", [](Ticker& t, bool on) { t.gameObject().SetActive(on); }},
        {"its parent", [](Ticker& t, bool on) { t.gameObject().parent()->SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject& holder = Make("Holder");
        Ticker& a = Add("a");
        Ticker& b = Add("b");
        // The third case switches b through parent(), so b needs an object above it that holds
        // neither a nor d.
        b.gameObject().AttachTo(&holder);
        Ticker& d = Add("d");
        // The first frame starts all three, the second walks without b, and the clear leaves only
        // the frame after b is back.
        world->Tick(0.02f);
        c.set(b, false);
        world->Tick(0.02f);
        calls.clear();
        c.set(b, true);
        world->Tick(0.02f);
        EXPECT_EQ(Of("FixedUpdate"), (Labels{"a", "b", "d"}));
        EXPECT_EQ(Of("Update"), (Labels{"a", "b", "d"}));
        EXPECT_EQ(Of("LateUpdate"), (Labels{"a", "b", "d"}));
        // Every case makes its own objects; removing them, ticking and clearing last keeps this
        // round out of the next one's log.
        for (Ticker* t : {&a, &b, &d}) GameObject::Destroy(&t->gameObject());
        GameObject::Destroy(&holder);
        world->Tick(0.02f);
        calls.clear();
    }
}

TEST_F(UpdateOrderTest, AnUpdateThatSwitchesOthersOnReachesOnlyThoseStillAheadInThatWalk) {
    Ticker& a = Add("a");
    Ticker& b = Add("b");
    Ticker& c = Add("c");
    world->Tick(0.02f);
    a.SetEnabled(false);
    c.SetEnabled(false);
    b.onUpdate = [&] {
        a.SetEnabled(true);
        c.SetEnabled(true);
        b.onUpdate = nullptr;
    };
    calls.clear();
    world->Tick(0.02f);
    // a sits behind b in the Update walk and misses it, while c is still ahead. LateUpdate is a
    // later walk of its own, so it reaches all three.
    EXPECT_EQ(Of("Update"), (Labels{"b", "c"}));
    EXPECT_EQ(Of("LateUpdate"), (Labels{"a", "b", "c"}));
}

TEST_F(UpdateOrderTest, StartsComeInCreationOrderWhenBehavioursAreSwitchedOnInAStart) {
    Ticker& a = Add("a", false);
    Ticker& b = Add("b");
    Ticker& c = Add("c", false);
    Add("d");
    b.onStart = [&] {
        a.SetEnabled(true);
        c.SetEnabled(true);
    };
    world->Tick(0.02f);
    // c is still ahead of the Start walk and starts in it; a is behind it and
    // starts at the next walk, before the frame's updates.
    EXPECT_EQ(Of("Start"), (Labels{"b", "c", "d", "a"}));
    // a is enabled by now but has not started, so this fixed step passes it over. In Update it is
    // back in first place, by creation and not by start.
    EXPECT_EQ(Of("FixedUpdate"), (Labels{"b", "c", "d"}));
    EXPECT_EQ(Of("Update"), (Labels{"a", "b", "c", "d"}));
}

TEST_F(UpdateOrderTest, ACallbackReachesTheTypeWhereverItIsDeclared) {
    Make("Hidden").AddComponent<HiddenUpdate>();
    Make("Late").AddComponent<OnlyLate>();
    world->Tick(0.02f);
    // Comparing the whole log also proves one call each, with Update before LateUpdate.
    EXPECT_EQ(calls, (Labels{"hidden.Update", "late.LateUpdate"}));
    EXPECT_TRUE(HiddenUpdate::StaticType().callbacks.update);
    EXPECT_FALSE(OnlyLate::StaticType().callbacks.update);
    EXPECT_FALSE(OnlyLate::StaticType().callbacks.fixedUpdate);
}

}  // namespace
}  // namespace snowroll
