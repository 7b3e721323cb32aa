#pragma once
// `snowroll soak`: many random matches, each a child `snowroll sim` from the
// start-up scene with a generated input script, its own seed, ad network
// settings, starting level and settings, and a store file of its own. It
// reports crashes, sanitizer and leak reports, errors logged, and what the
// match checks find in the trace and the store (host/platform/headless/MatchChecks.h).
#include <cstdint>
#include <string>
#include <vector>

namespace snowroll {

struct SoakOptions {
    int matches = 10;
    uint32_t seed = 1;
    // The game binary each match runs; empty: this one.
    std::string binary;
    int jobs = 4;
    // Game seconds of each match after the start-up scenes, drawn in [min, max].
    double minSeconds = 30;
    double maxSeconds = 75;
    // Where the matches' files go; empty: a fresh folder under the temporary directory.
    std::string workDir;
    // Keep every match's files, not only those of matches with findings.
    bool keep = false;
};

// One generated match: what `snowroll sim` is given.
struct SoakMatch {
    uint32_t simSeed = 1;
    int level = 1;
    double seconds = 0;
    std::string ads;
    std::vector<std::string> prefArguments;  // --pref-int / --pref-string pairs
    std::string script;
};

// The same seed, index and level count give the same match.
SoakMatch PlanSoakMatch(uint32_t seed, int index, int levels, double minSeconds, double maxSeconds);

// 0 when no match found anything wrong, 1 otherwise, 2 for bad arguments.
int RunSoak(const SoakOptions& options);

}  // namespace snowroll
