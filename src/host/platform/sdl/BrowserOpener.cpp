/*
 * Listens to Url for as long as the object lives, passes each address to SDL_OpenURL, and logs
 * SDL's error when that fails.
 */
#include "host/platform/sdl/BrowserOpener.h"

#include <SDL.h>

#include "host/core/Log.h"
#include "host/url/Url.h"

namespace snowroll::sdl {

BrowserOpener::BrowserOpener()
    : listener_(Url::AddListener([](const std::string& address) {
          if (SDL_OpenURL(address.c_str()) != 0)
              Log::Error("url: the browser did not open {}: {}", address, SDL_GetError());
      })) {}

BrowserOpener::~BrowserOpener() { Url::RemoveListener(listener_); }

}  // namespace snowroll::sdl
