#pragma once
// Draws the world at the frame's render moment (after the late updates,
// before end-of-frame routines and deferred destroys).
#include "host/core/World.h"
#include "host/glrender/Renderer.h"

namespace snowroll::sdl {

class FrameHook : public WorldSystem {
public:
    explicit FrameHook(World& world) : world_(world) {}
    void Render() override {
        if (renderer && width > 0 && height > 0) renderer->Draw(world_, width, height);
    }

    Renderer* renderer = nullptr;
    int width = 0, height = 0;

private:
    World& world_;
};

}  // namespace snowroll::sdl
