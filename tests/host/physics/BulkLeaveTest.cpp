// Many colliders leaving in one destroy (a tree at the end of a frame, or a
// closing scene) while others stay: the ones that go stop reporting and
// blocking at once, the ones that stay go on as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "support/CaseName.h"

namespace snowroll::test {
namespace {

using test::PrintTo;

using Lines = std::vector<std::string>;

Lines Only(const Lines& lines, const std::string& what) {
    Lines out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& line) { return line.find(" " + what + " ") != std::string::npos; });
    return out;
}

struct BulkCase {
    const char* name;
    int going;        // triggers around the racer and walls in its way that go
    int staying;      // triggers around the racer that stay
    bool closeScene;  // the going ones close with their scene; else their tree is destroyed
};

class BulkLeaveTest : public PhysicsFixture, public ::testing::WithParamInterface<BulkCase> {};

TEST_P(BulkLeaveTest, WhatGoesLeavesAndStopsBlockingWhileWhatStaysReportsAndBlocks) {
    const BulkCase& c = GetParam();
    auto& racer = Racer("Racer", {0, 0, 0});
    Listen(racer.gameObject());
    Scene* level = scene;
    if (c.closeScene) {
        level = &world->CreateScene("Level");
        world->SetActiveScene(level);
    }
    GameObject& going = Make("Going");
    world->SetActiveScene(scene);
    GameObject& staying = Make("Staying");
    for (int i = 0; i < c.going; ++i) {
        const std::string name = "Going" + std::to_string(i);
        Listen(Box(name.c_str(), {0.02f * i, 1, 0}, {3, 3, 3}, true, &going).gameObject());
        // Walls across the racer's way, spread along it.
        Box(("Wall" + std::to_string(i)).c_str(), {0, 1, 2 + 0.05f * i}, {4, 3, 0.2f}, false, &going);
    }
    for (int i = 0; i < c.staying; ++i) {
        const std::string name = "Staying" + std::to_string(i);
        Listen(Box(name.c_str(), {-0.02f * i, 1, 0}, {3, 3, 3}, true, &staying).gameObject());
    }
    Box("LastWall", {0, 1, 6}, {4, 3, 0.2f}, false, &staying);
    Steps(2);
    Take();
    ASSERT_EQ(physics->Overlaps().size(), static_cast<size_t>(c.going + c.staying));

    if (c.closeScene) {
        world->UnloadScene(*level);
    } else {
        GameObject::Destroy(&going);
        Steps();
    }
    // Each going trigger's overlap ends as it goes; its own object is gone, so
    // only the racer hears.
    Lines exits;
    for (int i = 0; i < c.going; ++i) exits.push_back("Racer exit Going" + std::to_string(i));
    EXPECT_EQ(Only(Take(), "exit"), exits);
    EXPECT_EQ(physics->Overlaps().size(), static_cast<size_t>(c.staying));
    EXPECT_EQ(physics->ColliderCount(), static_cast<size_t>(c.staying + 2));

    Steps();
    Lines stays;
    for (int i = 0; i < c.staying; ++i) {
        const std::string name = "Staying" + std::to_string(i);
        stays.push_back("Racer stay " + name);
        stays.push_back(name + " stay Racer");
    }
    EXPECT_EQ(Take(), stays);

    // The walls that went no longer stop the racer; the one that stayed does.
    Walk(racer, {0, 0, 0.1f});
    Steps(80);
    const float z = racer.transform().position().z;
    EXPECT_GT(z, 4.5f);
    EXPECT_LT(z, 5.5f);
}

const std::vector<BulkCase> kBulkCases = {
    {"most of the colliders go with a destroyed tree", 24, 3, false},
    {"a few go with a destroyed tree", 3, 24, false},
    {"most of the colliders close with their scene", 24, 3, true},
    {"every trigger around the racer closes with its scene", 12, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Groups, BulkLeaveTest, ::testing::ValuesIn(kBulkCases), NamedCase());

// While its object is destroyed it switches a lasting trigger off and on
// again, switches another off for good, and moves the racer into the walls
// of its own tree.
class Juggler : public Behaviour {
    SNOWROLL_BEHAVIOUR(Juggler)
public:
    Collider* back = nullptr;
    Collider* off = nullptr;
    CharacterController* mover = nullptr;
    float* movedTo = nullptr;  // where the move ended, along z
    void OnDisable() override {
        back->SetEnabled(false);
        off->SetEnabled(false);
    }
    void OnDestroy() override {
        back->SetEnabled(true);
        mover->Move({0, 0, 3});
        *movedTo = mover->transform().position().z;
    }
};

class JugglingTest : public PhysicsFixture {};

TEST_F(JugglingTest, CollidersSwitchedDuringADestroyEndItAsTheyWereLastLeft) {
    auto& racer = Racer("Racer", {0, 0, 0});
    Listen(racer.gameObject());
    auto& back = Box("Back", {0, 1, 0}, {3, 3, 3}, true);
    auto& off = Box("Off", {0, 1, 0}, {3, 3, 3}, true);
    Listen(back.gameObject());
    Listen(off.gameObject());
    Box("LastWall", {0, 1, 2.5f}, {4, 3, 0.2f}, false);
    GameObject& going = Make("Going");
    for (int i = 0; i < 8; ++i) Box(("Wall" + std::to_string(i)).c_str(), {0, 1, 1.5f}, {4, 3, 0.2f}, false, &going);
    auto& juggler = going.AddComponent<Juggler>();
    juggler.back = &back;
    juggler.off = &off;
    juggler.mover = &racer;
    float movedTo = 0;
    juggler.movedTo = &movedTo;
    Steps(2);
    Take();

    GameObject::Destroy(&going);
    Steps();
    Take();
    // The going walls were out of the way already; the lasting one stopped the move.
    EXPECT_GT(movedTo, 1.5f);
    EXPECT_LT(movedTo, 2.0f);
    EXPECT_EQ(physics->ColliderCount(), 3u);

    // The trigger switched back on never left its overlap; the one left off leaves.
    Steps();
    EXPECT_EQ(Take(), (Lines{"Racer exit Off", "Off exit Racer", "Racer stay Back", "Back stay Racer"}));
    off.SetEnabled(true);
    Steps();
    EXPECT_EQ(Take(), (Lines{"Racer enter Off", "Off enter Racer", "Racer stay Back", "Back stay Racer"}));
}

}  // namespace
}  // namespace snowroll::test
