#pragma once
// `snowroll sim`: the frame loop without a window, at a fixed frame time,
// driven by an input script and traced as JSON lines.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace snowroll {

struct SimOptions {
    std::string scene;
    uint32_t seed = 1;
    double seconds = 10;
    double fps = 60;
    std::string inputFile;
    std::string prefs = ":memory:";
    // Keys written before the scene loads, each "K=V" as on the command line.
    std::vector<std::string> prefInts;
    std::vector<std::string> prefFloats;
    std::vector<std::string> prefStrings;
    double sample = 1;
    std::vector<std::string> watches;
    std::string trace = "-";
    // A recording of the run for `--replay` (its script taps as they came).
    std::string record;
    // A recording to run instead of a scene and a script (the other options do not apply).
    std::string replay;
};

// Exit codes: 0 after a full run, 2 for bad arguments or a bad input script.
int RunSim(const SimOptions& options);

}  // namespace snowroll
