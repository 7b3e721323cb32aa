#pragma once
// The primary pointer (the mouse or the first finger). Backends queue raw
// events at any time; the frame samples them once (after the physics steps),
// so every behaviour sees the same went-down / is-down / went-up state and
// position for the whole frame. Positions are pixels with the origin at the
// bottom left.
#include "host/core/Math.h"
#include "host/core/World.h"

namespace snowroll {

class Input {
public:
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector2 mousePosition();
    static Vector2 screenSize();

    // Backends (the headless runner's input script, SDL's mouse and touch).
    static void QueueDown(Vector2 position);
    static void QueueMove(Vector2 position);
    static void QueueUp();
    static void SetScreenSize(Vector2 pixels);
};

// The frame's sampling step; created on first use of Input.
class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World&) {}
    void SamplePointer() override;

    struct Event {
        enum class Kind { Down, Move, Up } kind;
        Vector2 position;
    };
    void Queue(const Event& e) { queued_.push_back(e); }

    bool wentDown = false, isDown = false, wentUp = false;
    Vector2 position{0, 0};
    Vector2 screen{1080, 1920};

private:
    std::vector<Event> queued_;
    bool rawDown_ = false;
};

}  // namespace snowroll
