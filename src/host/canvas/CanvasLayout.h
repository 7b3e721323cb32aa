#pragma once
// Where the interface elements stand on the screen. Each top-level element
// (a rectangle whose parent has none) is a canvas laid out on the 1080 x 1920
// reference and scaled to the screen, matching width and height half and half
// so a taller or wider window keeps the layout's proportions. Children follow
// their anchors, pivots, anchored positions and size deltas; an element's
// local scale (a popping panel) scales it and its children around its pivot.
// A child object without a rectangle of its own (a button's label) covers its
// parent's.
#include <vector>

#include "host/core/Math.h"
#include "host/ui/RectTransform.h"
#include "host/ui/Screen.h"

namespace snowroll {

class World;

struct CanvasElement {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;  // null for a child that covers its parent
    Rect screen;                    // pixels, origin bottom left
    float pixelScale;               // screen pixels per reference pixel, local scales included
};

inline constexpr Vector2 kReferenceCanvas{1080, 1920};

// Screen pixels per reference pixel for a screen of this size.
float CanvasScale(Vector2 screenPixels);

// Every active element of every open scene, back to front (parents before
// children, earlier siblings first).
std::vector<CanvasElement> LayoutCanvas(const World& world, Vector2 screenPixels);

bool Contains(const Rect& rect, Vector2 point);

}  // namespace snowroll
