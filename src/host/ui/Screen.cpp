/*
 * Takes the screen size from Input and keeps the safe area in a system of the current world. With
 * no area set, or no current world, the safe area is the whole screen, worked out at each call so
 * that it follows a change of size.
 */
#include "host/ui/Screen.h"

#include <optional>

#include "host/core/World.h"
#include "host/input/Input.h"

namespace snowroll {
namespace {

class SafeAreaState : public WorldSystem {
public:
    explicit SafeAreaState(World&) {}
    std::optional<Rect> area;
};

SafeAreaState* State() {
    World* world = World::Current();
    return world ? &world->GetSystem<SafeAreaState>() : nullptr;
}

}  // namespace

Vector2 Screen::size() { return Input::screenSize(); }
float Screen::width() { return size().x; }
float Screen::height() { return size().y; }

Rect Screen::safeArea() {
    const SafeAreaState* state = State();
    if (state && state->area) return *state->area;
    const Vector2 s = size();
    return {0, 0, s.x, s.y};
}

void Screen::SetSize(Vector2 pixels) { Input::SetScreenSize(pixels); }

// Without a current world the area is dropped, not kept for a later one.
void Screen::SetSafeArea(const Rect& area) {
    if (auto* state = State()) state->area = area;
}

void Screen::ClearSafeArea() {
    if (auto* state = State()) state->area.reset();
}

}  // namespace snowroll
