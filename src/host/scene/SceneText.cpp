#include "host/scene/SceneText.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace snowroll {
namespace {

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool InNumber(char c) { return StartsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

}  // namespace

SceneText::SceneText(std::string_view original) {
    text_.reserve(original.size());
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < original.size(); ++i) {
        const char c = original[i];
        if (inString) {
            text_ += c;
            if (c == '\\' && i + 1 < original.size())
                text_ += original[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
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
            const std::string token(original.substr(i, end - i));
            if (std::isinf(std::strtod(token.c_str(), nullptr))) {
                const std::string largest =
                    fmt::format("{}{}", token[0] == '-' ? "-" : "", std::numeric_limits<double>::max());
                text_ += largest;
                shifts_.push_back({text_.size(), static_cast<std::ptrdiff_t>(largest.size()) -
                                                     static_cast<std::ptrdiff_t>(token.size())});
            } else {
                text_ += token;
            }
            i = end - 1;
            continue;
        }
        text_ += c;
    }
}

size_t SceneText::OriginalByte(size_t byte) const {
    std::ptrdiff_t by = 0;
    for (const Shift& shift : shifts_)
        if (byte >= shift.from) by += shift.by;
    return static_cast<size_t>(static_cast<std::ptrdiff_t>(byte) - by);
}

}  // namespace snowroll
