#include <gtest/gtest.h>

#include <utility>

#include "support/WorldFixture.h"

namespace snowroll {
namespace {

template <int N>
struct Counter : WorldSystem {
    explicit Counter(World&) {}
    void Render() override { ++renders; }
    int renders = 0;
};

// A system that brings in others the first time it draws, as the renderer
// does with the render settings; the system list grows under the walk.
struct Starter : WorldSystem {
    explicit Starter(World& w) : world(w) {}
    void Render() override { Make(std::make_integer_sequence<int, 16>{}); }
    template <int... N>
    void Make(std::integer_sequence<int, N...>) {
        (world.GetSystem<Counter<N>>(), ...);
    }
    World& world;
};

class WorldSystemTest : public test::WorldFixture {};

TEST_F(WorldSystemTest, AHookMayCreateOtherSystems) {
    world->GetSystem<Starter>();
    world->GetSystem<Counter<99>>();  // walked after the starter
    Frames(3);
    EXPECT_EQ(world->GetSystem<Counter<99>>().renders, 3);
    EXPECT_GE(world->GetSystem<Counter<15>>().renders, 2);
}

}  // namespace
}  // namespace snowroll
