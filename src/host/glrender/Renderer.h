#pragma once
// Draws a world through OpenGL ES 3.0: the sky, lit meshes in an opaque and a
// transparent pass, blob shadows, trails, particles, the character rigs,
// mesh-text labels and then the interface on top. Needs a current GL ES 3
// context on the calling thread for its whole life; no GL type leaks out.
#include <cstdint>
#include <memory>
#include <vector>

namespace snowroll {

class World;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds shaders, meshes and textures. False, with an error in the log, when
    // the context cannot run them.
    bool Init();
    // Draws one frame of the world into the current framebuffer.
    void Draw(World& world, int widthPixels, int heightPixels);
    // Waits until the GL has drawn everything asked of it.
    void Finish() const;
    // The framebuffer as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels(int widthPixels, int heightPixels) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace snowroll
