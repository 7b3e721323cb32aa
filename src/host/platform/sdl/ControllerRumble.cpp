/*
 * Turns haptic patterns from Haptics into rumble on one game controller. The constructor starts
 * SDL's controller support and subscribes; a controller is opened when a pattern first needs it
 * and kept for later ones. The destructor removes the listener, then closes the controller, then
 * quits the subsystem.
 */
#include "host/platform/sdl/ControllerRumble.h"

#include <SDL.h>

#include "host/core/Log.h"
#include "host/haptics/Haptics.h"

namespace snowroll::sdl {

struct ControllerRumble::Impl {
    bool ready = false;
    int listener = 0;
    SDL_GameController* controller = nullptr;

    // The open controller, opening the first one plugged in when none is (or the last was unplugged).
    SDL_GameController* Controller() {
        // Checked on each request, so an unplugged controller is closed and another one searched
        // for at the next rumble.
        if (controller && SDL_GameControllerGetAttached(controller)) return controller;
        if (controller) SDL_GameControllerClose(controller);
        controller = nullptr;
        for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        return controller;
    }

    void Rumble(HapticPattern pattern) {
        const float strength = Haptics::RumbleStrength(pattern);
        if (strength <= 0) return;
        SDL_GameController* pad = Controller();
        if (!pad) return;
        // Strength is expected to go up to 1, the full 16-bit range: 0.5 gives 32767.
        const auto motor = static_cast<Uint16>(strength * 0xffff);
        // A controller without motors answers -1; that is no fault of the game.
        SDL_GameControllerRumble(pad, motor, motor, static_cast<Uint32>(Haptics::RumbleMilliseconds(pattern)));
    }
};

ControllerRumble::ControllerRumble() : impl_(std::make_unique<Impl>()) {
    impl_->ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl_->ready) {
        Log::Info("haptics: no game controller support ({}), haptics stay silent", SDL_GetError());
        return;
    }
    impl_->listener = Haptics::AddListener([impl = impl_.get()](HapticPattern pattern) { impl->Rumble(pattern); });
}

ControllerRumble::~ControllerRumble() {
    // Without support there is no listener to remove and no subsystem to quit.
    if (!impl_->ready) return;
    Haptics::RemoveListener(impl_->listener);
    if (impl_->controller) SDL_GameControllerClose(impl_->controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace snowroll::sdl
