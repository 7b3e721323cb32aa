/*
 * Turns pointer events queued at any time into one steady state per frame. The static Input calls
 * reach the current world's InputSystem: backends append events through the Queue calls,
 * SamplePointer replays them in order, and the getters read what it left. Without a current world,
 * events are dropped and the getters give defaults.
 */
#include "host/input/Input.h"

namespace snowroll {
namespace {
InputSystem* System() {
    World* world = World::Current();
    return world ? &world->GetSystem<InputSystem>() : nullptr;
}
}  // namespace

// Replays the queue up to the first release that follows a press of the same frame, and keeps the
// rest for the next frame. Down, Up, Down thus gives wentDown alone in the first frame, then
// wentUp and wentDown together in the second, with isDown true in both.
void InputSystem::SamplePointer() {
    wentDown = wentUp = false;
    // A press and a release inside one frame still show as a press this frame
    // and a release the next, so no tap is lost.
    std::vector<Event> later;
    for (size_t i = 0; i < queued_.size(); ++i) {
        const Event& e = queued_[i];
        // Only a press begun in this frame holds a release back; the release of an older press
        // goes through at once.
        if (e.kind == Event::Kind::Up && wentDown) {
            later.assign(queued_.begin() + static_cast<std::ptrdiff_t>(i), queued_.end());
            break;
        }
        switch (e.kind) {
            case Event::Kind::Down:
                // A second Down while the pointer is held moves the position but is no new press;
                // likewise an Up with nothing held is no release.
                if (!rawDown_) wentDown = true;
                rawDown_ = true;
                position = e.position;
                break;
            case Event::Kind::Move:
                position = e.position;
                break;
            case Event::Kind::Up:
                if (rawDown_) wentUp = true;
                rawDown_ = false;
                break;
        }
    }
    // Empty when the whole queue was replayed, so this also clears it.
    queued_ = std::move(later);
    isDown = rawDown_;
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && System() && System()->wentDown; }
bool Input::GetMouseButton(int button) { return button == 0 && System() && System()->isDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && System() && System()->wentUp; }
Vector2 Input::mousePosition() { return System() ? System()->position : Vector2(0); }
Vector2 Input::screenSize() { return System() ? System()->screen : Vector2(1080, 1920); }

void Input::QueueDown(Vector2 p) {
    if (auto* s = System()) s->Queue({InputSystem::Event::Kind::Down, p});
}
void Input::QueueMove(Vector2 p) {
    if (auto* s = System()) s->Queue({InputSystem::Event::Kind::Move, p});
}
void Input::QueueUp() {
    if (auto* s = System()) s->Queue({InputSystem::Event::Kind::Up, {}});
}
void Input::SetScreenSize(Vector2 pixels) {
    if (auto* s = System()) s->screen = pixels;
}

}  // namespace snowroll
