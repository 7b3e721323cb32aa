// What OnDisable and OnDestroy may do while their object is destroyed or their
// scene closes: create objects, add components, copy the dying object. Nothing
// freed may stay registered, and a copy maps its references to itself.
#include <string>
#include <tuple>

#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "support/WorldFixture.h"

namespace snowroll {
namespace {

// Proves it is alive: it updates and keeps a routine running from OnEnable on.
class Ticker : public Behaviour {
    SNOWROLL_BEHAVIOUR(Ticker)
public:
    int updates = 0;
    int spins = 0;
    void OnEnable() override { StartRoutine(Spin()); }
    void Update() override { ++updates; }
    Routine Spin() {
        for (;;) {
            ++spins;
            co_await wait::NextFrame();
        }
    }
};
SNOWROLL_REGISTER(Ticker, {}, {})

enum class Hook { OnDisable, OnDestroy };
enum class Deed { CreateRoot, CreateChild, AddComponent, InstantiateSelf };
enum class Way { Destroy, UnloadActiveScene, UnloadOtherScene };

// What one case's Meddler did; it acts once, so copies of it stay quiet.
struct Deeds {
    bool done = false;
    Ref<Ticker> made;
    Ref<GameObject> copy;
};
Deeds* g_deeds = nullptr;

class Meddler : public Behaviour {
    SNOWROLL_BEHAVIOUR(Meddler)
public:
    Hook hook = Hook::OnDestroy;
    Deed deed = Deed::CreateRoot;
    Ref<GameObject> partner;
    void OnDisable() override {
        if (hook == Hook::OnDisable) Act();
    }
    void OnDestroy() override {
        if (hook == Hook::OnDestroy) Act();
    }

private:
    void Act() {
        if (!g_deeds || g_deeds->done) return;
        g_deeds->done = true;
        switch (deed) {
            case Deed::CreateRoot:
                g_deeds->made = &GameObject::Create("Newcomer").AddComponent<Ticker>();
                break;
            case Deed::CreateChild:
                g_deeds->made = &GameObject::Create("Newcomer", &gameObject()).AddComponent<Ticker>();
                break;
            case Deed::AddComponent:
                g_deeds->made = &gameObject().AddComponent<Ticker>();
                break;
            case Deed::InstantiateSelf: {
                GameObject& copy = GameObject::Instantiate(gameObject());
                g_deeds->copy = &copy;
                g_deeds->made = copy.GetComponent<Ticker>();
                break;
            }
        }
    }
};
SNOWROLL_REGISTER(Meddler, {SNOWROLL_FIELD(Meddler, partner)}, {})

size_t CountLiveBehaviours(const GameObject& object) {
    size_t count = object.world() ? object.components().size() : 0;
    for (const auto& child : object.children()) count += CountLiveBehaviours(*child);
    return count;
}

class DyingObjectTest : public test::WorldFixture, public ::testing::WithParamInterface<std::tuple<Hook, Deed, Way>> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        g_deeds = &deeds;
    }
    void TearDown() override {
        WorldFixture::TearDown();
        g_deeds = nullptr;
    }
    // Every registered behaviour sits on a live object, and every live object's behaviours are registered.
    void ExpectRegistryMatchesTheTrees() {
        size_t live = 0;
        for (GameObject* root : world->Roots()) live += CountLiveBehaviours(*root);
        EXPECT_EQ(world->BehaviourCount(), live);
    }
    Deeds deeds;
};

TEST_P(DyingObjectTest, WhatACallbackMakesWhileItsObjectGoesIsEitherFullyAliveOrFullyGone) {
    const auto [hook, deed, way] = GetParam();
    Scene* stays = nullptr;
    if (way == Way::UnloadOtherScene) stays = &world->CreateScene("Stays");

    GameObject& dying = Make("Dying");
    GameObject& child = Make("Child", &dying);
    dying.AddComponent<Ticker>();
    auto& meddler = dying.AddComponent<Meddler>();
    meddler.hook = hook;
    meddler.deed = deed;
    meddler.partner = &child;
    if (stays) world->SetActiveScene(stays);
    Frames(2);

    if (way == Way::Destroy)
        GameObject::Destroy(&dying);
    else
        world->UnloadScene(*scene);
    Frames(3);

    ASSERT_TRUE(deeds.done);
    // A root (or a copy at the root) joins the active scene when that one stays;
    // anything made inside the dying tree, or in the closing active scene, goes with it.
    const bool intoTheActiveScene = deed == Deed::CreateRoot || deed == Deed::InstantiateSelf;
    const bool survives = intoTheActiveScene && way != Way::UnloadActiveScene;
    ExpectRegistryMatchesTheTrees();
    if (!survives) {
        EXPECT_FALSE(deeds.made);
        return;
    }
    ASSERT_TRUE(deeds.made);
    EXPECT_TRUE(deeds.made->isActiveAndEnabled());
    EXPECT_GT(deeds.made->updates, 0);
    EXPECT_GT(deeds.made->spins, 1);
    if (deed == Deed::InstantiateSelf) {
        ASSERT_TRUE(deeds.copy);
        auto* copied = deeds.copy->GetComponent<Meddler>();
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->partner.Get(), deeds.copy->FindChild("Child"));
    }
}

const char* Name(Hook hook) { return hook == Hook::OnDisable ? "OnDisable" : "OnDestroy"; }
const char* Name(Deed deed) {
    static const char* const deeds[] = {"CreateRoot", "CreateChild", "AddComponent", "InstantiateSelf"};
    return deeds[static_cast<int>(deed)];
}
const char* Name(Way way) {
    static const char* const ways[] = {"Destroy", "UnloadActiveScene", "UnloadOtherScene"};
    return ways[static_cast<int>(way)];
}
// A failing case prints as its three words.
void PrintTo(Hook hook, std::ostream* os) { *os << Name(hook); }
void PrintTo(Deed deed, std::ostream* os) { *os << Name(deed); }
void PrintTo(Way way, std::ostream* os) { *os << Name(way); }

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Hook, Deed, Way>>& info) {
    const auto [hook, deed, way] = info.param;
    return std::string(Name(hook)) + "_" + Name(deed) + "_" + Name(way);
}

INSTANTIATE_TEST_SUITE_P(Cases, DyingObjectTest,
                         ::testing::Combine(::testing::Values(Hook::OnDisable, Hook::OnDestroy),
                                            ::testing::Values(Deed::CreateRoot, Deed::CreateChild, Deed::AddComponent,
                                                              Deed::InstantiateSelf),
                                            ::testing::Values(Way::Destroy, Way::UnloadActiveScene,
                                                              Way::UnloadOtherScene)),
                         CaseName);

// In OnDestroy: tries to move a child out and an outsider in, and to keep
// itself busy later, on its own or through another behaviour.
class Clinger : public Behaviour {
    SNOWROLL_BEHAVIOUR(Clinger)
public:
    Ref<GameObject> child;
    Ref<GameObject> outsider;
    Ref<Ticker> helper;
    int laterRuns = 0;
    void OnDestroy() override {
        if (child) child->transform().SetParent(nullptr);
        if (outsider) outsider->transform().SetParent(&transform());
        StartRoutine(Later());
        Invoke("Again", 0.1f);
        if (helper) helper->StartRoutine(Later());
    }
    void Again() { ++laterRuns; }
    Routine Later() {
        co_await wait::Seconds(0.1);
        ++laterRuns;
    }
};
SNOWROLL_REGISTER(Clinger, {}, {SNOWROLL_METHOD(Clinger, Again)})

class DyingTreeTest : public test::WorldFixture {};

TEST_F(DyingTreeTest, ATreeBeingDestroyedKeepsItsShapeAndStartsNothingThatOutlivesIt) {
    GameObject& dying = Make("Dying");
    GameObject& child = Make("Child", &dying);
    child.AddComponent<Ticker>();
    GameObject& outsider = Make("Outsider");
    auto& outsiderTicker = outsider.AddComponent<Ticker>();
    auto& clinger = dying.AddComponent<Clinger>();
    clinger.child = &child;
    clinger.outsider = &outsider;
    clinger.helper = &outsiderTicker;
    const Ref<GameObject> childRef(&child);
    Frames(1);
    const size_t routinesBefore = world->RunningRoutineCount();

    LogCapture log;
    GameObject::Destroy(&dying);
    Frames(1);
    EXPECT_TRUE(log.ContainsError("being destroyed"));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(outsider.parent(), nullptr);
    EXPECT_EQ(world->RunningRoutineCount(), routinesBefore - 1);  // the child's Spin ended with it
    const int updates = outsiderTicker.updates;
    RunFor(0.5);
    EXPECT_GT(outsiderTicker.updates, updates);
    EXPECT_EQ(world->BehaviourCount(), 1u);
}

}  // namespace
}  // namespace snowroll
