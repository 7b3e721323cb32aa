/*
 * Runs a scene in a window and, when asked, records it for replay. SDL events go through EventPump
 * into InputFeed, the world ticks with the measured time and draws through FrameHook, and the
 * picture is then presented. An open Recorder is tied to the feed before the first screen size is
 * set, and EndFrame closes each frame after its Tick. Setup order matters: preferences, the record
 * header and its seed come before the world and its scene.
 */
#include <SDL.h>

#include <memory>

#include "host/ads/AdNetwork.h"
#include "host/audio/AudioDevice.h"
#include "host/core/Log.h"
#include "host/core/Random.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "host/platform/sdl/BrowserOpener.h"
#include "host/platform/replay/InputFeed.h"
#include "host/platform/replay/Replay.h"
#include "host/platform/replay/StateHash.h"
#include "host/platform/sdl/ControllerRumble.h"
#include "host/platform/sdl/FrameHook.h"
#include "host/platform/sdl/GlContext.h"
#include "host/platform/sdl/PointerMapping.h"
#include "host/platform/sdl/SceneOpening.h"
#include "host/platform/sdl/WindowApp.h"
#include "host/remote/RemoteConfigService.h"
#include "host/ui/Screen.h"

namespace snowroll {
namespace {

constexpr double kCappedFrameSeconds = 1.0 / 60.0;
// Some drivers accept vsync and do not wait: this many frames in a row far
// faster than any display means the loop caps itself.
constexpr int kUnpacedFramesBeforeCap = 30;
// About 4.2 ms; a 60 Hz display that paces the loop would give about 16.7 ms.
constexpr double kUnpacedFrameSeconds = 1.0 / 240.0;

// The window's events turned into the game's pointer, keys and clock state.
class EventPump {
public:
    EventPump(World& world, sdl::GlWindow& window) : feed_(world), window_(window) {}

    // False when the window asked to close.
    bool Poll(bool& minimized) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    return false;
                case SDL_WINDOWEVENT:
                    // minimized belongs to the caller and keeps its value between polls, so other
                    // window events pass the last known state on to the feed.
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                        minimized = true;
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                        e.window.event == SDL_WINDOWEVENT_EXPOSED)
                        minimized = false;
                    // A minimized window is the app gone to the background, as on a phone.
                    feed_.SetBackground(minimized);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // SDL can also report a touch as a mouse; those copies are skipped because the
                    // finger events below handle the touch.
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        Down(FromWindow(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    // Movement counts only during a press, so hovering does not reach the game.
                    if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) Move(FromWindow(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_)
                        Up(FromWindow(e.button.x, e.button.y));
                    break;
                // Only the first finger down drives the pointer, until it lifts.
                case SDL_FINGERDOWN:
                    if (!finger_ && !mouseDown_) {
                        finger_ = e.tfinger.fingerId;
                        // Set before Down, which reads it to tell a finger from the mouse.
                        fingerHeld_ = true;
                        Down(FromTouch(e.tfinger.x, e.tfinger.y));
                    }
                    break;
                case SDL_FINGERMOTION:
                    if (fingerHeld_ && e.tfinger.fingerId == finger_) Move(FromTouch(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    if (fingerHeld_ && e.tfinger.fingerId == finger_) {
                        fingerHeld_ = false;
                        finger_ = 0;
                        Up(FromTouch(e.tfinger.x, e.tfinger.y));
                    }
                    break;
                case SDL_TEXTINPUT:
                    feed_.TypeText(e.text.text);
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_BACKSPACE) feed_.Backspace();
                    if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                        e.key.keysym.sym == SDLK_ESCAPE)
                        feed_.Submit();
                    break;
                default:
                    break;
            }
        }
        // Keyboard text only while an entry field is being edited.
        const bool editing = feed_.editing() != nullptr;
        // Checked after the events, and SDL is called only when its state differs, not on each
        // poll.
        if (editing != SDL_IsTextInputActive()) editing ? SDL_StartTextInput() : SDL_StopTextInput();
        return true;
    }

    void SetRecorder(replay::Recorder* recorder) { feed_.SetRecorder(recorder); }
    void SetScreen(Vector2 pixels) { feed_.SetScreen(pixels); }

private:
    // Window points (origin top left) to framebuffer pixels (origin bottom left).
    Vector2 FromWindow(int x, int y) const {
        int w = 1, h = 1;
        window_.WindowSize(w, h);
        // In a 540 by 960 window with a 1080 by 1920 framebuffer, a click at (270, 240) becomes x
        // 270 * 1080 / 540 = 540 and y (1 - 240 / 960) * 1920 = 1440.
        return sdl::MouseToPixels(x, y, {static_cast<float>(w), static_cast<float>(h)}, feed_.screen());
    }
    Vector2 FromTouch(float x, float y) const { return sdl::FingerToPixels(x, y, feed_.screen()); }

    void Down(Vector2 at) {
        mouseDown_ = !fingerHeld_;
        feed_.Down(at);
    }
    void Move(Vector2 at) { feed_.Move(at); }
    void Up(Vector2 at) {
        mouseDown_ = false;
        feed_.Up(at);
    }

    replay::InputFeed feed_;
    sdl::GlWindow& window_;
    bool mouseDown_ = false;
    bool fingerHeld_ = false;
    SDL_FingerID finger_ = 0;
};

}  // namespace

// Returns 1 when the window, renderer, recording file or scene cannot be opened, and 0 once the
// window closes. Locals are destroyed in reverse order of declaration: the world goes before the
// renderer, and the renderer before the window that owns its OpenGL context. Keep that order when
// adding to them.
int RunWindowed(const WindowOptions& options) {
    const Uint64 started = SDL_GetPerformanceCounter();
    sdl::GlWindow window({options.width, options.height, true});
    if (!window.ok()) {
        Log::Error("window: {}", window.error());
        return 1;
    }
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) return 1;
    // The sound device opens once the first frame shows (probing for a card
    // takes a tenth of a second on a machine without one).
    std::unique_ptr<AudioDevice> audio;
    sdl::ControllerRumble rumble;
    sdl::BrowserOpener browser;

    // Opened before the header is made, because StartingSession copies the store's keys.
    sdl::OpenPreferences(options.prefs);
    replay::Recorder recorder;
    if (!options.record.empty()) {
        // A recorded session needs its seed, and remote tasks that end at a known frame.
        const replay::Session header = replay::StartingSession(
            options.scene, options.seed ? *options.seed : static_cast<uint32_t>(SDL_GetPerformanceCounter()),
            options.simulateNotch);
        if (!recorder.Open(options.record, header)) return 1;
        Random::InitState(header.seed);
        remote::SetSettleAtOnce(true);
        Log::Info("window: recording to {} (seed {})", options.record, header.seed);
    }
    World world;
    // When recording with a given seed this is the header's seed again, so the sequence starts
    // from the same point.
    if (options.seed) Random::InitState(*options.seed);
    EventPump events(world, window);
    // Joined before applySize, so the first screen size is recorded with the first frame.
    if (recorder.IsOpen()) events.SetRecorder(&recorder);
    // Gives one size to the feed, the Screen and the render hook. It runs before the scene opens
    // and again on each visible frame, so a resize needs no event of its own.
    auto applySize = [&] {
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        const Vector2 pixels(static_cast<float>(w), static_cast<float>(h));
        events.SetScreen(pixels);
        Screen::SetSize(pixels);
        if (options.simulateNotch) Screen::SetSafeArea(sdl::NotchedSafeArea(pixels));
        auto& hook = world.GetSystem<sdl::FrameHook>();
        hook.width = w;
        hook.height = h;
    };
    applySize();
    if (!sdl::OpenScene(world, options.scene, options.openScene)) return 1;
    world.GetSystem<sdl::FrameHook>().renderer = renderer.get();
    Log::Info("window: {} on {}", options.scene, window.vsync() ? "vsync" : "a 60 fps cap");

    // The loop: events, one world frame drawn in its render step, present.
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    // Taken after the scene has loaded, so loading time is not in the first frame's duration.
    Uint64 last = SDL_GetPerformanceCounter();
    bool minimized = false, firstFrame = true;
    bool paced = window.vsync();
    int unpacedFrames = 0;
    while (events.Poll(minimized)) {
        if (minimized) {
            // A hidden game holds its clock, as a backgrounded phone game does.
            SDL_WaitEventTimeout(nullptr, 100);
            // Waiting with a null event leaves what arrived in the queue for the next Poll.
            // Restarting the clock keeps the hidden time out of the next Tick.
            last = SDL_GetPerformanceCounter();
            continue;
        }
        applySize();
        const Uint64 now = SDL_GetPerformanceCounter();
        const float seconds = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        world.Tick(seconds);
        // The recorder gets the same float the world was ticked with, because a replay needs the
        // exact value.
        if (recorder.IsOpen()) recorder.EndFrame(seconds);
        window.Present();
        if (firstFrame) {
            Log::Info("window: first frame after {:.0f} ms",
                      static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency * 1000);
            firstFrame = false;
            audio = std::make_unique<AudioDevice>();
        }
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (paced) {
            // One frame of 4.2 ms or more resets the count, so a few quick frames do not switch
            // the pacing.
            unpacedFrames = spent < kUnpacedFrameSeconds ? unpacedFrames + 1 : 0;
            if (unpacedFrames >= kUnpacedFramesBeforeCap) {
                paced = false;
                Log::Info("window: the display does not pace frames, capping at 60 fps");
            }
        } else if (spent < kCappedFrameSeconds) {
            // After 5 ms of work 11.67 ms are left, and the cast drops the fraction to wait 11.
            SDL_Delay(static_cast<Uint32>((kCappedFrameSeconds - spent) * 1000));
        }
    }
    world.GetSystem<sdl::FrameHook>().renderer = nullptr;
    if (recorder.IsOpen()) {
        // Taken before Finish, which writes it as the recorded end; RunReplay compares its own
        // result with it.
        const std::string hash = replay::StateHash(world);
        recorder.Finish(hash);
        remote::SetSettleAtOnce(false);
        Log::Info("window: recorded session ended in {}", hash);
    }
    Log::Info("window: closed");
    return 0;
}

}  // namespace snowroll
