#pragma once
// Where the window's pointer and keys enter the game: the interface's finger,
// the game's pointer and the app's foreground state. The window and a replay
// both go through here, so a recorded session meets the game exactly as the
// live one did; with a recorder set, every input is also written down.
#include <string>

#include "host/canvas/CanvasPointer.h"
#include "host/core/Math.h"
#include "host/platform/replay/Replay.h"

namespace snowroll {
class World;
}

namespace snowroll::replay {

class InputFeed {
public:
    explicit InputFeed(World& world) : world_(world) {}

    void SetRecorder(Recorder* recorder) { recorder_ = recorder; }
    // The drawable's pixels, which pointer positions are in.
    void SetScreen(Vector2 pixels);
    Vector2 screen() const { return screen_; }

    void Down(Vector2 at);
    void Move(Vector2 at);
    void Up(Vector2 at);
    void TypeText(const std::string& utf8);
    void Backspace();
    void Submit();
    void SetBackground(bool background);
    InputField* editing() const { return canvas_.editing(); }

    // A recorded input, as it came. Script taps are the replay runner's.
    void Apply(const Input& input);

private:
    void Record(Input input);

    World& world_;
    Recorder* recorder_ = nullptr;
    CanvasPointer canvas_;
    Vector2 screen_{540, 960};
};

}  // namespace snowroll::replay
