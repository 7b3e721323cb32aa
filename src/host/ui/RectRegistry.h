#pragma once
// The interface rectangles awake in a world, so the canvas layout finds its
// top-level elements among them instead of walking every object of every
// scene (a level's thousands of props hold none).
#include <vector>

#include "host/core/World.h"

namespace snowroll {

class RectTransform;

class RectRegistry : public WorldSystem {
public:
    explicit RectRegistry(World&) {}
    void Add(RectTransform& rect);
    void Remove(RectTransform& rect);
    // In no particular order.
    const std::vector<RectTransform*>& rects() const { return rects_; }

private:
    std::vector<RectTransform*> rects_;
};

}  // namespace snowroll
