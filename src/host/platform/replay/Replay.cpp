/*
 * Writes and reads recorded sessions as text with one JSON object per line: a header, one line per
 * frame and an end line with a hash. Recorder needs Open first; Add and SetScreen then gather into
 * pending_, EndFrame writes that as a line, and Finish writes the end. LoadSession reads the lines
 * back through the Read helpers, whose empty result becomes an error naming the line. The launch
 * settings wait in function statics until StartingSession copies them into a header.
 */
#include "host/platform/replay/Replay.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "host/core/Log.h"

namespace snowroll::replay {
namespace {

using json = nlohmann::json;

// Written to the header and compared for equality on loading, so raising it makes existing
// recordings unreadable.
constexpr int kFormat = 1;

// Indexed by the value of Input::Kind, both when writing and when reading. The order must match
// the enum, and a new kind needs its name at the same place.
const char* const kKindNames[] = {"down",   "move",       "up",         "text",  "backspace",
                                  "submit", "background", "foreground", "script"};

// This and HasText decide both what EndFrame writes and what ReadInput demands, so the two sides
// stay in step.
bool HasPosition(Input::Kind kind) {
    return kind == Input::Kind::Down || kind == Input::Kind::Move || kind == Input::Kind::Up;
}
bool HasText(Input::Kind kind) { return kind == Input::Kind::Text || kind == Input::Kind::Script; }

// The member name carries the type, so a float preference comes back as a float even when its
// value is whole.
json PrefsJson(const std::vector<PrefEntry>& prefs) {
    json out = json::array();
    for (const PrefEntry& entry : prefs) {
        if (const int* i = std::get_if<int>(&entry.value))
            out.push_back({{"key", entry.key}, {"int", *i}});
        else if (const float* f = std::get_if<float>(&entry.value))
            out.push_back({{"key", entry.key}, {"float", *f}});
        else
            out.push_back({{"key", entry.key}, {"string", std::get<std::string>(entry.value)}});
    }
    return out;
}

// Takes the first of int, float and string that holds a fitting value; an "int" of 1.5 does not
// count. The 0 is a placeholder that one of the branches replaces.
std::optional<PrefEntry> ReadPref(const json& j) {
    if (!j.is_object() || !j.contains("key") || !j["key"].is_string()) return std::nullopt;
    PrefEntry entry{j["key"].get<std::string>(), 0};
    if (j.contains("int") && j["int"].is_number_integer())
        entry.value = j["int"].get<int>();
    else if (j.contains("float") && j["float"].is_number())
        entry.value = j["float"].get<float>();
    else if (j.contains("string") && j["string"].is_string())
        entry.value = j["string"].get<std::string>();
    else
        return std::nullopt;
    return entry;
}

std::optional<Vector2> ReadPair(const json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
    return Vector2(j[0].get<float>(), j[1].get<float>());
}

std::optional<Input> ReadInput(const json& j) {
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string()) return std::nullopt;
    const std::string kind = j["kind"].get<std::string>();
    Input input;
    bool known = false;
    for (size_t k = 0; k < std::size(kKindNames); ++k)
        if (kind == kKindNames[k]) {
            input.kind = static_cast<Input::Kind>(k);
            known = true;
        }
    // Without this an unknown name would pass as the default kind. One bad input fails its frame
    // and with it the whole load.
    if (!known) return std::nullopt;
    if (HasPosition(input.kind)) {
        const auto at = j.contains("at") ? ReadPair(j["at"]) : std::nullopt;
        if (!at) return std::nullopt;
        input.at = *at;
    }
    if (HasText(input.kind)) {
        if (!j.contains("text") || !j["text"].is_string()) return std::nullopt;
        input.text = j["text"].get<std::string>();
    }
    return input;
}

std::optional<Frame> ReadFrame(const json& j) {
    if (!j.contains("dt") || !j["dt"].is_number()) return std::nullopt;
    Frame frame;
    frame.seconds = j["dt"].get<float>();
    if (j.contains("screen")) {
        // A missing screen means no change of size; one that is present but is not a pair of
        // numbers makes the frame invalid.
        frame.screen = ReadPair(j["screen"]);
        if (!frame.screen) return std::nullopt;
    }
    if (j.contains("inputs")) {
        if (!j["inputs"].is_array()) return std::nullopt;
        for (const json& i : j["inputs"]) {
            auto input = ReadInput(i);
            if (!input) return std::nullopt;
            frame.inputs.push_back(std::move(*input));
        }
    }
    return frame;
}

// Fills the session while it checks, so after a false the session may be partly filled and should
// be dropped.
bool ReadHeader(const json& j, Session& session) {
    if (!j.is_object() || j.value("replay", 0) != kFormat || !j.contains("scene") || !j["scene"].is_string() ||
        !j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("prefs") || !j["prefs"].is_array())
        return false;
    session.scene = j["scene"].get<std::string>();
    session.seed = j["seed"].get<uint32_t>();
    session.notch = j.value("notch", false);
    // value() throws when a member has a type it cannot convert, so the types are checked first. A
    // missing member is fine and reads as an empty text.
    for (const char* key : {"ads", "remote"})
        if (j.contains(key) && !j[key].is_string()) return false;
    session.ads = j.value("ads", "");
    session.remote = j.value("remote", "");
    for (const json& p : j["prefs"]) {
        auto entry = ReadPref(p);
        if (!entry) return false;
        session.prefs.push_back(std::move(*entry));
    }
    return true;
}

std::string& LaunchAds() {
    static std::string ads;
    return ads;
}
std::string& LaunchRemote() {
    static std::string remote;
    return remote;
}

}  // namespace

// Call this before StartingSession, which copies the settings as they are at that moment.
void SetLaunchSettings(std::string ads, std::string remote) {
    LaunchAds() = std::move(ads);
    LaunchRemote() = std::move(remote);
}

Session StartingSession(std::string scene, uint32_t seed, bool notch) {
    Session session;
    session.scene = std::move(scene);
    session.seed = seed;
    session.notch = notch;
    session.ads = LaunchAds();
    session.remote = LaunchRemote();
    // Takes the preferences as they stand now, so the session has to be made before the run
    // changes them.
    session.prefs = PlayerPrefs::Current().Entries();
    return session;
}

std::optional<Session> LoadSession(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("--replay: cannot read \"{}\"", file);
        return std::nullopt;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    Session session;
    for (size_t n = 0; n < lines.size(); ++n) {
        // With exceptions turned off, a line that does not parse gives a discarded value, which is
        // tested below.
        const json j = json::parse(lines[n], nullptr, false);
        const bool last = n + 1 == lines.size();
        // Sets the error and returns nullopt, so "return bad(...)" ends the load. The line number
        // shown counts from 1.
        auto bad = [&](const char* what) {
            error = fmt::format("--replay {} line {}: {}", file, n + 1, what);
            return std::nullopt;
        };
        if (n == 0) {
            if (!ReadHeader(j, session)) return bad("not the header of a recorded session");
            continue;
        }
        if (!session.endHash.empty()) return bad("a line after the end of the session");
        if (j.is_discarded() || !j.is_object()) {
            // A recording that was cut off can end in half a line. That line is dropped, the
            // frames before it are kept and endHash stays empty. The same text anywhere else is an
            // error.
            if (last) break;
            return bad("not JSON");
        }
        if (j.contains("end")) {
            if (!j["end"].is_string()) return bad("the end hash is not a text");
            session.endHash = j["end"].get<std::string>();
            continue;
        }
        auto frame = ReadFrame(j);
        if (!frame) return bad("not a frame");
        session.frames.push_back(std::move(*frame));
    }
    // With no lines the loop never checks a header, and a default session would be returned as if
    // it had been loaded.
    if (lines.empty()) {
        error = fmt::format("--replay {}: the file is empty", file);
        return std::nullopt;
    }
    return session;
}

// Closes a recording that was never finished; such a file has no end line.
Recorder::~Recorder() {
    if (out_) std::fclose(out_);
}

bool Recorder::Open(const std::string& file, const Session& header) {
    out_ = std::fopen(file.c_str(), "wb");
    if (!out_) {
        Log::Error("replay: cannot write \"{}\"", file);
        return false;
    }
    file_ = file;
    // The replace handler turns bytes that are not valid UTF-8 into U+FFFD, where the default one
    // would throw.
    WriteLine(json{{"replay", kFormat},
                   {"scene", header.scene},
                   {"seed", header.seed},
                   {"notch", header.notch},
                   {"ads", header.ads},
                   {"remote", header.remote},
                   {"prefs", PrefsJson(header.prefs)}}
                  .dump(-1, ' ', false, json::error_handler_t::replace));
    // WriteLine clears out_ when it fails, so this also reports a header that could not be
    // written.
    return out_ != nullptr;
}

void Recorder::Add(Input input) { pending_.inputs.push_back(std::move(input)); }

void Recorder::SetScreen(Vector2 pixels) {
    // Only a changed size goes into the frame, and the first one always does, as screen_ starts
    // empty. Two changes within a frame leave just the last.
    if (!screen_ || *screen_ != pixels) pending_.screen = pixels;
    screen_ = pixels;
}

// A frame of 0.5 seconds without inputs or a new size is just {"dt":0.5}.
void Recorder::EndFrame(float seconds) {
    json line{{"dt", seconds}};
    if (pending_.screen) line["screen"] = {pending_.screen->x, pending_.screen->y};
    if (!pending_.inputs.empty()) {
        json inputs = json::array();
        for (const Input& input : pending_.inputs) {
            json i{{"kind", kKindNames[static_cast<int>(input.kind)]}};
            if (HasPosition(input.kind)) i["at"] = {input.at.x, input.at.y};
            if (HasText(input.kind)) i["text"] = input.text;
            inputs.push_back(std::move(i));
        }
        line["inputs"] = std::move(inputs);
    }
    // Cleared even when no file is open, so inputs do not pile up after a failed write. screen_ is
    // kept, as later sizes are compared with it.
    pending_ = Frame{};
    WriteLine(line.dump(-1, ' ', false, json::error_handler_t::replace));
}

void Recorder::Finish(const std::string& hash) {
    WriteLine(json{{"end", hash}}.dump());
    if (out_) std::fclose(out_);
    // Keeps the destructor from closing the file a second time and makes later writes do nothing.
    out_ = nullptr;
}

void Recorder::WriteLine(const std::string& line) {
    if (!out_) return;
    // Flushing each line limits what a killed run loses to about the last line, which LoadSession
    // can do without. After a failure the file is closed for good, so no later frame can follow a
    // gap.
    if (std::fputs(line.c_str(), out_) < 0 || std::fputc('\n', out_) < 0 || std::fflush(out_) != 0) {
        Log::Error("replay: cannot write \"{}\"; the recording stops here", file_);
        std::fclose(out_);
        out_ = nullptr;
    }
}

}  // namespace snowroll::replay
