/*
 * Checks a run's numbers and key assignments and words the first failure as one message.
 * CheckTiming compares against the bounds and returns the message itself. ReadPrefKeys sends each
 * option list through ReadAssignments, which splits the texts and leaves the value to a converter
 * for its type; on failure it returns nothing and leaves the message in `error`.
 */
#include "host/platform/headless/SimArguments.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

namespace snowroll {
namespace {

// Also refuses NaN, which fails every comparison.
bool Within(double value, double low, double high) { return value >= low && value <= high; }

template <typename Number>
bool ReadWhole(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The number must use up the whole text: "12abc" stops early and is refused, as are "+5" and "
    // 5", which from_chars does not accept. 3000000000 read as an int fails with a range error.
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Reads every "K=V" of one option into `out`; false with the message on the first bad one.
template <typename Value, typename Convert>
bool ReadAssignments(const std::vector<std::string>& texts, const char* option, const char* expected, Convert convert,
                     std::vector<std::pair<std::string, Value>>& out, std::string& error) {
    for (const std::string& text : texts) {
        // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c", while "=5" has no
        // key and is refused.
        const size_t eq = text.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = fmt::format("{} {}: expected K=V", option, text);
            return false;
        }
        Value value{};
        if (!convert(std::string_view(text).substr(eq + 1), value)) {
            error = fmt::format("{} {}: the value is not {}", option, text, expected);
            return false;
        }
        // Order and repeats are kept: a key given twice yields two entries.
        out.emplace_back(text.substr(0, eq), std::move(value));
    }
    return true;
}

}  // namespace

std::optional<std::string> CheckTiming(const SimOptions& options) {
    if (!Within(options.fps, kMinFps, kMaxFps))
        return fmt::format("--fps {}: must be a number from {} to {}", options.fps, kMinFps, kMaxFps);
    if (!Within(options.seconds, 0, kMaxSeconds))
        return fmt::format("--seconds {}: must be a number from 0 to {}", options.seconds, kMaxSeconds);
    if (!Within(options.sample, kMinSample, kMaxSeconds))
        return fmt::format("--sample {}: must be a number from {} to {}", options.sample, kMinSample, kMaxSeconds);
    return std::nullopt;
}

std::optional<PrefKeys> ReadPrefKeys(const SimOptions& options, std::string& error) {
    PrefKeys keys;
    const auto readInt = [](std::string_view text, int& value) { return ReadWhole(text, value); };
    const auto readFloat = [](std::string_view text, float& value) {
        // from_chars also reads "inf" and "nan", so the finite check is needed on top.
        return ReadWhole(text, value) && std::isfinite(value);
    };
    const auto readText = [](std::string_view text, std::string& value) {
        value = text;
        return true;
    };
    // The || chain stops at the first list that fails, so `error` keeps that message and the lists
    // already read are dropped.
    if (!ReadAssignments(options.prefInts, "--pref-int", "a 32-bit integer", readInt, keys.ints, error) ||
        !ReadAssignments(options.prefFloats, "--pref-float", "a finite 32-bit float", readFloat, keys.floats, error) ||
        !ReadAssignments(options.prefStrings, "--pref-string", "a text", readText, keys.strings, error))
        return std::nullopt;
    return keys;
}

}  // namespace snowroll
