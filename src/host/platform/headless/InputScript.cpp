/*
 * Turns the text of an input script into a list of timed events, checking each line as it goes.
 * Load reads the file and hands its text to Parse, which cuts words off the front of a line with
 * NextWord and checks what is left according to the verb. The first bad line stops the parse, and
 * the error text is filled in for the caller to print.
 */
#include "host/platform/headless/InputScript.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace snowroll {
namespace {

// A carriage return is cut only at the end, which lets files with Windows line endings parse like
// others.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Cuts the first word off s and leaves the rest in it, so repeated calls walk along the line. At
// the end of the line it returns an empty word, which callers treat as a missing argument.
std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    const size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    return word;
}

// The whole word must be a number, so "1.5x" fails. from_chars also accepts "inf" and "nan", hence
// the isfinite test.
bool ParseNumber(std::string_view word, double& out) {
    if (word.empty()) return false;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    double lastTime = 0;
    int lineNumber = 0;
    std::istringstream in{std::string(text)};
    std::string raw;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // line and rest are views into raw, which the next getline overwrites; anything an event
        // keeps is copied into a std::string.
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const std::string& why) {
            error = fmt::format("input script line {}: {} (\"{}\")", lineNumber, why, line);
            return std::nullopt;
        };
        ScriptEvent event;
        event.line = lineNumber;
        std::string_view rest = line;
        if (!ParseNumber(NextWord(rest), event.time) || event.time < 0)
            return fail("expected a time in seconds, zero or more");
        // Equal times are allowed, and such events keep their order in the file. The runner walks
        // the list once from the front, so it relies on times that never fall.
        if (event.time < lastTime) return fail(fmt::format("time goes back (the line before was at {})", lastTime));
        lastTime = event.time;
        // Taken before the verb is cut off, so it holds the verb with its arguments.
        event.source = std::string(Trim(rest));
        const std::string_view verb = NextWord(rest);
        auto readPosition = [&]() {
            double x = 0, y = 0;
            if (!ParseNumber(NextWord(rest), x) || !ParseNumber(NextWord(rest), y)) return false;
            event.position = Vector2(static_cast<float>(x), static_cast<float>(y));
            return Trim(rest).empty();
        };
        if (verb == "down" || verb == "move") {
            event.kind = verb == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
            if (!readPosition()) return fail(fmt::format("\"{}\" takes two numbers: x y", verb));
        } else if (verb == "up") {
            event.kind = ScriptEvent::Kind::Up;
            if (!Trim(rest).empty()) return fail("\"up\" takes nothing after it");
        } else if (verb == "press") {
            event.kind = ScriptEvent::Kind::Press;
            // The path is the whole rest of the line and may contain spaces; for "text" and "call"
            // it ends at the first space.
            event.path = std::string(Trim(rest));
            if (event.path.empty()) return fail("\"press\" needs an object path");
        } else if (verb == "text") {
            event.kind = ScriptEvent::Kind::Text;
            event.path = std::string(NextWord(rest));
            event.text = std::string(Trim(rest));
            if (event.path.empty()) return fail("\"text\" needs an object path and a text");
        } else if (verb == "call") {
            event.kind = ScriptEvent::Kind::Call;
            event.path = std::string(NextWord(rest));
            const std::string_view operation = NextWord(rest);
            // Split at the first dot: "GameController.GameCompleted" gives component
            // "GameController" and method "GameCompleted". A dot at either end would leave one of
            // them empty and is refused.
            const size_t dot = operation.find('.');
            if (event.path.empty() || dot == std::string_view::npos || dot == 0 || dot + 1 == operation.size())
                return fail("\"call\" needs an object path and Component.method");
            event.component = std::string(operation.substr(0, dot));
            event.method = std::string(operation.substr(dot + 1));
            event.text = std::string(Trim(rest));
        } else {
            return fail(fmt::format("unknown event \"{}\" (down, move, up, press, text, call)", verb));
        }
        script.events.push_back(std::move(event));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    // A directory opens as a stream that reads as empty: it would pass for an empty script.
    std::error_code ec;
    // With an error code this does not throw; a path that does not exist gives false and fails at
    // the open below.
    if (std::filesystem::is_directory(file, ec)) {
        error = fmt::format("--input: \"{}\" is a directory, not a script", file);
        return std::nullopt;
    }
    std::ifstream in(file);
    std::stringstream text;
    // An empty file sets the fail state on text, not on in, so it passes as a script without
    // events.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        error = fmt::format("--input: cannot read \"{}\"", file);
        return std::nullopt;
    }
    auto script = Parse(text.str(), error);
    if (!script) error = fmt::format("--input {}: {}", file, error);
    return script;
}

}  // namespace snowroll
