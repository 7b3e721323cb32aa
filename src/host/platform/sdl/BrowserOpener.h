#pragma once
// While it lives, every address the game opens goes to the system's browser
// launcher, which starts the browser directly (no shell).
namespace snowroll::sdl {

class BrowserOpener {
public:
    BrowserOpener();
    ~BrowserOpener();
    BrowserOpener(const BrowserOpener&) = delete;
    BrowserOpener& operator=(const BrowserOpener&) = delete;

private:
    int listener_;
};

}  // namespace snowroll::sdl
