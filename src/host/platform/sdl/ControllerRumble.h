#pragma once
// While it lives, the haptic failure and impacts rumble the first connected
// game controller. With no controller, or no controller support, requests
// pass by quietly.
#include <memory>

namespace snowroll::sdl {

class ControllerRumble {
public:
    ControllerRumble();
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace snowroll::sdl
