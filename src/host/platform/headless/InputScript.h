#pragma once
// A script of timed pointer events and taps for the headless runner, one per line:
//   <seconds> down <x> <y>      finger (or mouse button) goes down
//   <seconds> move <x> <y>      finger moves
//   <seconds> up                finger lifts
//   <seconds> press <path>      runs the button's bound operation, as a tap would
//   <seconds> text <path> <text> types into an entry field and ends the edit
//   <seconds> call <path> <Component>.<method> [argument]
//                               runs a component's registered operation, as a
//                               scene binding would (a scripted win or loss)
// Coordinates are pixels of the 1080 x 1920 reference screen, origin bottom
// left. Blank lines and lines starting with '#' are ignored. Times never go back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/Math.h"

namespace snowroll {

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Press, Text, Call };
    double time = 0;
    Kind kind = Kind::Down;
    Vector2 position{0, 0};
    std::string path;
    std::string text;       // typed text; a call's argument
    std::string component;  // a call's component and method
    std::string method;
    int line = 0;
    std::string source;  // the line after its time, as written (what a recording keeps)
};

struct InputScript {
    std::vector<ScriptEvent> events;

    // Parses the whole text; on the first bad line returns nothing and sets error
    // to a message that names the line.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::string& file, std::string& error);
};

}  // namespace snowroll
