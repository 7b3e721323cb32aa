#pragma once
// `snowroll killtest`: the game playing on one store file (`snowroll sim`
// from the gameplay scene: on even rounds a scripted win and next level every
// eight seconds, on odd rounds the autopilot racing the saved level) killed
// with SIGKILL at a random moment, round after
// round; every other round's kill waits for the first change the trace shows
// being written after that moment. After each kill the store must reopen without damage and hold, for
// every key, the last change its trace reported saved, or the one change that
// was being written when the kill came; no reward may be paid twice.
#include <cstdint>
#include <string>

namespace snowroll {

struct KillTestOptions {
    int rounds = 10;
    uint32_t seed = 1;
    std::string binary;
    // The kill comes at a random moment in [0.2 s, maxDelay] of wall time after the start.
    double maxDelay = 4;
    std::string workDir;
};

// 0 when every round held, 1 otherwise, 2 for bad arguments.
int RunKillTest(const KillTestOptions& options);

}  // namespace snowroll
