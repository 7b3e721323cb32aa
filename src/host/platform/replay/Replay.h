#pragma once
// A recorded session: what `snowroll play --record` (or `snowroll sim
// --record`) saw, enough for `snowroll sim --replay` to run it again exactly.
// The file is JSON lines: a header (scene, seed, notch, the ad network's and
// the remote settings' command-line values, the store's keys at the start),
// one line per frame (its duration, the screen when it changed, the
// inputs that came before it) and, when the session ended cleanly, the hash of
// its final state. Each frame's line is written before the next frame runs, so
// a session that crashed replays up to its last frame.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/core/Math.h"
#include "host/prefs/PlayerPrefs.h"

namespace snowroll::replay {

// One thing that reached the game between two frames. Pointer and key inputs
// come from the window; Script is an input-script tap of the headless runner
// (press, text or call), kept as its script line without the time.
struct Input {
    enum class Kind { Down, Move, Up, Text, Backspace, Submit, Background, Foreground, Script };
    Kind kind = Kind::Down;
    Vector2 at{0, 0};
    std::string text;  // typed text; a script line
    bool operator==(const Input&) const = default;
};

struct Frame {
    float seconds = 0;              // the duration the world was ticked with
    std::optional<Vector2> screen;  // the drawable's pixels, when they changed before this frame
    std::vector<Input> inputs;      // in the order they came, before the tick
    bool operator==(const Frame&) const = default;
};

struct Session {
    std::string scene;
    uint32_t seed = 1;
    bool notch = false;
    std::string ads;     // the --ads text the session ran with; empty: the default
    std::string remote;  // the --remote source; empty: the default
    std::vector<PrefEntry> prefs;
    std::vector<Frame> frames;
    std::string endHash;  // empty when the recording stopped before its end
};

// The --ads and --remote values of this process, which every recording keeps.
void SetLaunchSettings(std::string ads, std::string remote);
// A header with those and the current store's keys.
Session StartingSession(std::string scene, uint32_t seed, bool notch);

// Reads a whole recording; nothing, with the error naming the line, when it
// is not one. A last line cut short (the recorder was killed) is dropped.
std::optional<Session> LoadSession(const std::string& file, std::string& error);

// Writes a session as it happens.
class Recorder {
public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Creates the file and writes the header; false (an error in the log) when it cannot.
    bool Open(const std::string& file, const Session& header);
    bool IsOpen() const { return out_ != nullptr; }
    void Add(Input input);
    void SetScreen(Vector2 pixels);
    // Closes the frame that ran for `seconds` with the inputs added since the last.
    void EndFrame(float seconds);
    // The final state's hash, then the file is closed.
    void Finish(const std::string& hash);

private:
    void WriteLine(const std::string& line);

    std::FILE* out_ = nullptr;
    std::string file_;
    Frame pending_;
    std::optional<Vector2> screen_;
};

}  // namespace snowroll::replay
