#pragma once
// The game in a real window (`snowroll play`) and one frame rendered to a
// picture without a visible window (`snowroll shot`), over SDL2 and OpenGL
// ES 3. Nothing of SDL or GL shows here, so the app only sees these calls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snowroll {

class World;

// Opens a scene by name in the world; false when there is no such scene.
// Unset, the scene manager loads the scene file.
using SceneOpener = std::function<bool(World& world, const std::string& scene)>;

struct WindowOptions {
    std::string scene = "Boot";  // the start-up scene; --scene opens any other directly
    int width = 540;             // window size in screen points
    int height = 960;
    std::optional<uint32_t> seed;
    // Shrinks the safe area as a phone's notch and home bar would.
    bool simulateNotch = false;
    // The preference store file; empty: the player's own, ":memory:": none kept.
    std::string prefs;
    // A recording of the session for `snowroll sim --replay`; empty: none.
    std::string record;
    SceneOpener openScene;
};

struct ShotOptions {
    std::string scene;
    std::string inputFile;  // an input script (see InputScript.h); empty: no input
    std::optional<uint32_t> seed;
    double atSeconds = 0;  // the frame at or after this much game time is the picture
    std::string out;       // a .png file
    int width = 540;
    int height = 960;
    bool simulateNotch = false;
    std::string prefs = ":memory:";  // a picture leaves the player's progress alone
    SceneOpener openScene;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top first
};

// NoGl: this machine has no GL ES 3 driver at all. RendererFailed: it has
// one, but the game's renderer or its framebuffer would not start there (a
// broken shader, a context too weak) — a fault, never a reason to skip.
enum class ShotStatus { Ok, NoGl, RendererFailed, NoScene, BadInput, WriteFailed };

// Runs until the window closes; 0 on a clean quit, 1 when the window or the
// scene cannot open (the log says why).
int RunWindowed(const WindowOptions& options);

// Renders the frame at options.atSeconds into a picture (options.out unused).
ShotStatus RenderPicture(const ShotOptions& options, Picture& picture);
// RenderPicture, then writes options.out. 0 when written, 1 on errors (an
// unknown scene among them, whatever the machine), 2 when this machine has no
// GL ES 3 at all.
int RenderShot(const ShotOptions& options);

// "540x960" → 540, 960. False for anything else (sizes 16..8192).
bool ParseSize(std::string_view text, int& width, int& height);

}  // namespace snowroll
