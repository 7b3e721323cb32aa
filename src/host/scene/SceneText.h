#pragma once
// The text of a scene file made safe for the JSON parser. Nesting deeper than
// any scene needs is refused before parsing, so neither the parser, the value
// printer nor the object builder can run out of stack. A number too large for
// a double, which the parser refuses without saying where, is written as the
// largest double instead, and the loader then reports it with its object and
// field.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snowroll {

inline constexpr int kMaxSceneNesting = 256;

class SceneText {
public:
    explicit SceneText(std::string_view original);

    const std::string& text() const { return text_; }
    // The byte of the original text where nesting first goes too deep.
    std::optional<size_t> tooDeepAt() const { return tooDeepAt_; }
    // A byte of text() as a byte of the original, for error positions.
    size_t OriginalByte(size_t byte) const;

private:
    struct Shift {
        size_t from;  // bytes of text() from here on sit `by` bytes later than in the original
        std::ptrdiff_t by;
    };
    std::string text_;
    std::optional<size_t> tooDeepAt_;
    std::vector<Shift> shifts_;
};

}  // namespace snowroll
