/*
 * Renders one moment of a scene to pixels without showing a window, and can write them out as a
 * PNG. RenderPicture checks the request, sets up GL, the world and the frame hook, then ticks the
 * world in fixed steps while ScriptFeed hands over the script's events ahead of each tick. The
 * pixels are read once the last tick is done. RenderShot wraps this with the file output and turns
 * the status into an exit code. The GL objects belong to locals of RenderPicture, so the order of
 * their declarations decides the order of teardown.
 */
#include <GLES3/gl3.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "host/canvas/CanvasPointer.h"
#include "host/core/GameObject.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/platform/headless/InputScript.h"
#include "host/platform/headless/ScriptedTaps.h"
#include "host/platform/sdl/FrameHook.h"
#include "host/platform/sdl/GlContext.h"
#include "host/platform/sdl/SceneOpening.h"
#include "host/platform/sdl/WindowApp.h"
#include "host/ui/Screen.h"

namespace snowroll {
namespace {

constexpr float kShotFrame = 1.0f / 60.0f;

// A framebuffer of exactly the picture's size, whatever the offscreen window got.
class Framebuffer {
public:
    Framebuffer(int width, int height) {
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
        // An incomplete framebuffer is only recorded here, so the caller has to ask complete()
        // before drawing.
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~Framebuffer() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(2, buffers_);
        glDeleteFramebuffers(1, &fbo_);
    }
    // A copy would delete the same GL names a second time.
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    bool complete() const { return complete_; }

private:
    GLuint fbo_ = 0;
    GLuint buffers_[2] = {0, 0};
    bool complete_ = false;
};

// Feeds the script's events due by the coming frame, scaled from the
// reference screen to the picture.
class ScriptFeed {
public:
    ScriptFeed(const InputScript& script, Vector2 screen) : script_(script), screen_(screen) {}

    void Feed(World& world, double upTo) {
        // Script positions are written for a 1080x1920 screen: on a 540x960 picture the scale is
        // 0.5, so (540, 960) lands at (270, 480).
        const Vector2 scale = screen_ / Vector2(1080, 1920);
        // next_ only moves forward, so an event is delivered once and the events must be sorted by
        // time: a late one listed early would hold back those behind it. The 1e-9 lets an event
        // due right at the frame's time through despite rounding.
        for (; next_ < script_.events.size() && script_.events[next_].time <= upTo + 1e-9; ++next_) {
            const ScriptEvent& e = script_.events[next_];
            const Vector2 at = e.position * scale;
            switch (e.kind) {
                case ScriptEvent::Kind::Down:
                    canvas_.Down(world, at, screen_);
                    Input::QueueDown(at);
                    last_ = at;
                    break;
                case ScriptEvent::Kind::Move:
                    Input::QueueMove(at);
                    last_ = at;
                    break;
                case ScriptEvent::Kind::Up:
                    // The release happens at the last Down or Move position, not at the Up event's
                    // own; with neither before it, that is (0, 0). Moves go to the input queue
                    // alone, so this is also how the canvas learns where a drag ended.
                    canvas_.Up(world, last_, screen_);
                    Input::QueueUp();
                    break;
                case ScriptEvent::Kind::Press:
                case ScriptEvent::Kind::Text:
                case ScriptEvent::Kind::Call:
                    Tap(e);
                    break;
            }
        }
    }

private:
    static void Tap(const ScriptEvent& e) {
        // A failed tap is logged and the run goes on, so the picture is still made.
        if (auto failure = RunScriptedTap(e)) Log::Error("shot: {}", *failure);
    }

    // Held by reference, so the script must outlive the feed.
    const InputScript& script_;
    Vector2 screen_;
    size_t next_ = 0;
    Vector2 last_{0, 0};
    CanvasPointer canvas_;
};

}  // namespace

bool ParseSize(std::string_view text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // sscanf needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    // The fourth conversion is there to fail: "540x960" fills three fields, "540x960p" fills four
    // and "540x" only two. The outputs stay untouched unless the whole text passes.
    if (std::sscanf(copy.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

ShotStatus RenderPicture(const ShotOptions& options, Picture& picture) {
    // 1. The request.
    if (options.scene.empty() || !(options.atSeconds >= 0) || options.atSeconds > 3600 || options.width < 16 ||
        options.height < 16 || options.width > 8192 || options.height > 8192) {
        // The time is tested as !(atSeconds >= 0) because NaN fails every comparison and would
        // slip past a plain "< 0".
        Log::Error("shot: needs a scene, a time from 0 to 3600 s and a size from 16 to 8192 pixels");
        return ShotStatus::BadInput;
    }
    InputScript script;
    if (!options.inputFile.empty()) {
        std::string error;
        auto loaded = InputScript::Load(options.inputFile, error);
        if (!loaded) {
            Log::Error("shot: {}", error);
            return ShotStatus::BadInput;
        }
        script = std::move(*loaded);
    }
    // With an opener set this passes, and an unknown name shows up only at OpenScene below, once
    // GL is running.
    if (!sdl::SceneCanOpen(options.scene, options.openScene)) return ShotStatus::NoScene;

    // 2. A hidden window, a GL ES 3 context and a framebuffer of the picture's size.
    sdl::GlWindow window({options.width, options.height, false});
    if (!window.ok()) {
        Log::Error("shot: no GL on this machine: {}", window.error());
        return ShotStatus::NoGl;
    }
    // Locals are destroyed in reverse order, so this must stay below the window: its destructor
    // makes GL calls that need the context.
    Framebuffer target(options.width, options.height);
    auto renderer = std::make_unique<Renderer>();
    if (!target.complete() || !renderer->Init()) {
        Log::Error("shot: this GL context cannot render the game");
        return ShotStatus::RendererFailed;
    }

    // 3. The world with the scene.
    sdl::OpenPreferences(options.prefs);
    World world;
    // The seed and the screen size are set before the scene opens, so whatever the scene draws at
    // random or measures while loading already follows them.
    if (options.seed) Random::InitState(*options.seed);
    const Vector2 screen(static_cast<float>(options.width), static_cast<float>(options.height));
    Screen::SetSize(screen);
    if (options.simulateNotch) Screen::SetSafeArea(sdl::NotchedSafeArea(screen));
    if (!sdl::OpenScene(world, options.scene, options.openScene)) return ShotStatus::NoScene;
    auto& hook = world.GetSystem<sdl::FrameHook>();
    hook.renderer = renderer.get();
    hook.width = options.width;
    hook.height = options.height;

    // 4. Frames of 1/60 s until the asked moment; every frame draws, so trails
    //    and effects have their history.
    ScriptFeed feed(script, screen);
    // 1 s gives 60 frames, 0.051 s gives 4, and 0 s still gives 1 so that something has been
    // drawn. The 1e-6 stops a quotient that rounding pushed just past a whole number from costing
    // an extra frame.
    const int frames = std::max(1, static_cast<int>(std::ceil(options.atSeconds / kShotFrame - 1e-6)));
    for (int i = 0; i < frames; ++i) {
        // Events up to the end of the coming frame go in before its tick, so one at 0.01 s already
        // acts in the first frame. The time is multiplied out, not summed, so rounding does not
        // pile up.
        feed.Feed(world, static_cast<double>(i + 1) * kShotFrame);
        world.Tick(kShotFrame);
    }
    picture.width = options.width;
    picture.height = options.height;
    picture.rgba = renderer->ReadPixels(options.width, options.height);
    // The hook must not keep the renderer while the world is torn down on return.
    hook.renderer = nullptr;
    return ShotStatus::Ok;
}

int RenderShot(const ShotOptions& options) {
    if (options.out.empty()) {
        Log::Error("shot: needs --out FILE.png");
        return 1;
    }
    Picture picture;
    const ShotStatus status = RenderPicture(options, picture);
    if (status == ShotStatus::NoGl) return 2;
    if (status != ShotStatus::Ok) return 1;
    // Rows are packed without padding, so a picture 540 wide has a stride of 2160 bytes. stb
    // returns 0 when it fails.
    if (!stbi_write_png(options.out.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        Log::Error("shot: cannot write {}", options.out);
        return 1;
    }
    Log::Info("shot: wrote {} ({}x{}, {} at {:.2f} s)", options.out, picture.width, picture.height, options.scene,
              options.atSeconds);
    return 0;
}

}  // namespace snowroll
