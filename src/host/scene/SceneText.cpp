/*
 * Copies the text of a scene in one pass while counting bracket depth, and swaps each number that
 * reads as infinite for the largest double of the same sign. Quoted strings are skipped whole, so
 * brackets and digits inside them count for nothing. Each swap leaves a shift behind, which
 * OriginalByte uses to turn a place in the new text back into one in the original. When nesting
 * goes too deep the pass stops there and text() is incomplete, so tooDeepAt() has to be looked at
 * first.
 */
#include "host/scene/SceneText.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace snowroll {
namespace {

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) { return StartsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Only a number with an exponent or hundreds of digits can be too large.
bool MayBeTooLarge(std::string_view token) {
    // A plain number of 300 characters or fewer stays below 1e300, well inside a double, so strtod
    // is spared for nearly all numbers.
    return token.size() > 300 || token.find_first_of("eE") != std::string_view::npos;
}

}  // namespace

SceneText::SceneText(std::string_view original) {
    // The text is copied in runs between the numbers that have to change.
    text_.reserve(original.size());
    size_t copiedTo = 0;
    int depth = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        const char c = original[i];
        if (c == '"') {
            // To the closing quote: the first one after an even run of backslashes.
            const size_t opened = i;
            for (;;) {
                i = original.find('"', i + 1);
                if (i == std::string_view::npos) {
                    i = original.size();
                    break;
                }
                size_t backslashes = 0;
                while (i - backslashes - 1 > opened && original[i - backslashes - 1] == '\\') ++backslashes;
                if (backslashes % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxSceneNesting) {
                tooDeepAt_ = i;
                return;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (StartsNumber(c)) {
            size_t end = i;
            while (end < original.size() && InNumber(original[end])) ++end;
            const std::string_view token = original.substr(i, end - i);
            if (MayBeTooLarge(token) && std::isinf(std::strtod(std::string(token).c_str(), nullptr))) {
                text_.append(original.substr(copiedTo, i - copiedTo));
                const std::string largest =
                    fmt::format("{}{}", token[0] == '-' ? "-" : "", std::numeric_limits<double>::max());
                text_ += largest;
                // Each shift holds only its own difference: "1e999" (5 bytes) becomes
                // "1.7976931348623157e+308" (23 bytes), so `by` is 18.
                shifts_.push_back({text_.size(), static_cast<std::ptrdiff_t>(largest.size()) -
                                                     static_cast<std::ptrdiff_t>(token.size())});
                copiedTo = end;
            }
            // The loop's own ++i then lands on the first byte after the number, which may be a
            // closing bracket that must be counted.
            i = end - 1;
        }
    }
    if (copiedTo < original.size()) text_.append(original.substr(copiedTo));
}

// Adds up the shifts that begin at or before the byte. In "[1e999,2]" the 2 sits at byte 25 of
// text(), and 25 - 18 gives 7, its original place.
size_t SceneText::OriginalByte(size_t byte) const {
    std::ptrdiff_t by = 0;
    for (const Shift& shift : shifts_)
        if (byte >= shift.from) by += shift.by;
    return static_cast<size_t>(static_cast<std::ptrdiff_t>(byte) - by);
}

}  // namespace snowroll
