#pragma once
// One seedable generator for the whole game, so the same seed and the same
// input give the same match. The algorithm is ours (xoshiro128**), not the
// standard library's distributions, so results do not change between compilers.
#include <cstdint>

namespace snowroll {

class Random {
public:
    // Seeds both streams.
    static void InitState(uint32_t seed);
    // A uniformly random integer in [min, max): never max. max <= min gives min.
    static int Range(int min, int max);
    // A uniformly random float in [min, max]: either end can come out.
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
    static uint32_t NextBits();

    // Draws that only change how things look (which skins the rivals wear)
    // come from a second stream, seeded with the first, so they never shift
    // the numbers the match draws: a seed replays the same race whatever is worn.
    static int LooksRange(int min, int max);
};

}  // namespace snowroll
