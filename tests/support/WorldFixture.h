#pragma once
// A tiny world advanced by hand: frames of a chosen length, no window.
#include <gtest/gtest.h>

#include <memory>

#include "host/core/World.h"

namespace snowroll::test {

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<World>();
        scene = &world->CreateScene("Test");
    }
    void TearDown() override { world.reset(); }

    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) world->Tick(seconds);
    }
    // Advances until at least `seconds` of scaled time have passed.
    void RunFor(double seconds, float frame = 1.0f / 60.0f) {
        const double end = world->clock().time + seconds - 1e-9;
        while (world->clock().time < end) world->Tick(frame);
    }
    GameObject& Make(const char* name, GameObject* parent = nullptr) { return GameObject::Create(name, parent); }

    std::unique_ptr<World> world;
    Scene* scene = nullptr;
};

}  // namespace snowroll::test
