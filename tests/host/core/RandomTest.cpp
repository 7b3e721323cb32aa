/*
 * Checks that random draws for looks come from a stream apart from the match's, and that InitState
 * seeds both.
 */
#include "host/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace snowroll {
namespace {

// The looks draws are thrown away; what counts is whether taking them shifts the eight match
// numbers that follow the same seed.
std::vector<int> MatchDraws(bool withLooksBetween) {
    Random::InitState(7);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) {
        if (withLooksBetween) Random::LooksRange(1, 11);
        draws.push_back(Random::Range(0, 1000));
    }
    return draws;
}

// Dressing the rivals anew must not change the race a seed replays.
TEST(RandomTest, DrawsForLooksLeaveTheMatchsNumbersAsTheyWere) { EXPECT_EQ(MatchDraws(true), MatchDraws(false)); }

TEST(RandomTest, TheLooksStreamIsSeededAndKeepsToItsRange) {
    auto looks = [] {
        std::vector<int> out;
        for (int i = 0; i < 200; ++i) out.push_back(Random::LooksRange(1, 5));
        return out;
    };
    Random::InitState(3);
    const std::vector<int> first = looks();
    Random::InitState(3);
    EXPECT_EQ(looks(), first);
    for (int v : first) {
        EXPECT_GE(v, 1);
        EXPECT_LT(v, 5);
    }
    // A stream stuck on one value would pass the checks above, so the first 20 draws must not all
    // be equal.
    EXPECT_NE(std::vector<int>(first.begin(), first.begin() + 20), std::vector<int>(20, first[0]));
}

}  // namespace
}  // namespace snowroll
