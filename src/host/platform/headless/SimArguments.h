#pragma once
// The checks `snowroll sim` makes on its arguments before anything runs. Each
// failure is one message that names the argument and its value.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/platform/headless/HeadlessRunner.h"

namespace snowroll {

// Bounds of the run's numbers: enough for any check, small enough that a run
// always ends and every frame and sample lands where it should.
inline constexpr double kMinFps = 1;
inline constexpr double kMaxFps = 1000;
inline constexpr double kMaxSeconds = 24 * 60 * 60;
inline constexpr double kMinSample = 0.001;

// The keys to write, each "K=V" read as its type: an int in 32 bits, a finite
// 32-bit float, any text. The whole value must read, or it is refused.
struct PrefKeys {
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, std::string>> strings;
};

// Nothing when --fps, --seconds and --sample are within their bounds, else the message.
std::optional<std::string> CheckTiming(const SimOptions& options);
std::optional<PrefKeys> ReadPrefKeys(const SimOptions& options, std::string& error);

}  // namespace snowroll
