#pragma once
// The screen as the interface sees it: its size in pixels and the safe area
// (the part no notch or rounded corner covers), both with the origin at the
// bottom left. Backends set them; the whole screen is safe until told otherwise.
#include "host/core/Math.h"

namespace snowroll {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class Screen {
public:
    static float width();
    static float height();
    static Vector2 size();
    static Rect safeArea();

    // Backends.
    static void SetSize(Vector2 pixels);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
};

}  // namespace snowroll
