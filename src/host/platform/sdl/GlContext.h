#pragma once
// An SDL window with a current OpenGL ES 3.0 context.
#include <string>

struct SDL_Window;

namespace snowroll::sdl {

struct WindowSettings {
    int width = 540, height = 960;
    bool visible = true;
};

class GlWindow {
public:
    // Starts SDL's video (offscreen when hidden and no driver was chosen) and
    // opens the window and context; ok() says whether it worked.
    explicit GlWindow(const WindowSettings& settings);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* window() const { return window_; }
    // Pixels of the framebuffer (more than the window's points on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Paced by the display when it allows, else false (the loop caps itself).
    bool vsync() const { return vsync_; }
    void Present();

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    std::string error_;
};

}  // namespace snowroll::sdl
