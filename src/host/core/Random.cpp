/*
 * Draws numbers from two separate xoshiro128** generators, one for the match and one for looks.
 * Each is built on first use with the state that InitState(1) would give it, so unseeded runs
 * repeat too. Integer ranges share RangeOf, while the float draws go through NextBits on the match
 * stream. Adding, removing or reordering draws changes the later numbers of the stream they use.
 */
#include "host/core/Random.h"

namespace snowroll {
namespace {

struct Xoshiro128 {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u};

    // k must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined.
    static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    uint32_t Next() {
        const uint32_t result = Rotl(s[1] * 5, 7) * 9;
        const uint32_t t = s[1] << 9;
        // The order matters: these lines read words changed just above, and t had to be taken
        // before s[1] changes.
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }

    void Seed(uint32_t seed) {
        // splitmix32 spreads a small seed over the whole state.
        uint32_t z = seed;
        for (auto& word : s) {
            z += 0x9E3779B9u;
            uint32_t x = z;
            x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
            x = (x ^ (x >> 13)) * 0xC2B2AE35u;
            word = x ^ (x >> 16);
        }
        // An all-zero state would yield zeros for ever.
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    }
};

constexpr uint32_t kLooksSeedOffset = 0x5EED100Cu;

Xoshiro128& Generator() {
    static Xoshiro128 generator = [] {
        Xoshiro128 g;
        g.Seed(1);
        return g;
    }();
    return generator;
}

Xoshiro128& LooksGenerator() {
    static Xoshiro128 generator = [] {
        Xoshiro128 g;
        g.Seed(1 + kLooksSeedOffset);
        return g;
    }();
    return generator;
}

int RangeOf(Xoshiro128& generator, int min, int max) {
    // An empty range takes no number from the stream, so later draws are not shifted.
    if (max <= min) return min;
    const auto NextBits = [&generator] { return generator.Next(); };
    // Widened first, because max - min can overflow an int: the full int range gives 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Lemire's multiply-shift with rejection: unbiased over the span.
    uint64_t m = static_cast<uint64_t>(NextBits()) * span;
    auto low = static_cast<uint32_t>(m);
    if (low < span) {
        // The remainder is worked out only when low is small enough to matter. For a span of 3 the
        // threshold is 1, so only a low of 0 is drawn again. One call may therefore use several
        // numbers.
        const auto threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(NextBits()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(m >> 32));
}

}  // namespace

void Random::InitState(uint32_t seed) {
    Generator().Seed(seed);
    LooksGenerator().Seed(seed + kLooksSeedOffset);
}

uint32_t Random::NextBits() { return Generator().Next(); }

int Random::Range(int min, int max) { return RangeOf(Generator(), min, max); }

int Random::LooksRange(int min, int max) { return RangeOf(LooksGenerator(), min, max); }

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    return static_cast<float>(NextBits() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float min, float max) {
    // Reversed ends return without a draw, but equal ends still use one.
    if (max < min) return min;
    const float v = min + (max - min) * Value();
    // Rounding in the line above can land slightly outside the ends.
    return v < min ? min : (v > max ? max : v);
}

}  // namespace snowroll
