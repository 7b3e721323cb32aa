/*
 * Exercises the request broadcast of Haptics and its per-pattern rumble values. Requests go
 * through static calls to the listeners registered at that moment, so the first test registers and
 * removes one callback while a HapticCapture records beside it. The second walks a table of
 * patterns and then compares their strengths.
 */
#include <gtest/gtest.h>

#include "host/haptics/Haptics.h"

namespace snowroll {
namespace {

TEST(Haptics, EveryRequestReachesEachListenerUntilItIsRemoved) {
    Haptics::Request(HapticPattern::Success);  // with no listener nothing happens
    HapticCapture first;
    std::vector<HapticPattern> second;
    const int id = Haptics::AddListener([&](HapticPattern pattern) { second.push_back(pattern); });
    Haptics::Request(HapticPattern::Failure);
    Haptics::RemoveListener(id);
    Haptics::Request(HapticPattern::LightImpact);
    // The capture misses Success, requested before it existed, but hears both later requests. The
    // callback was removed between them, so it holds Failure alone.
    EXPECT_EQ(first.Requests(), (std::vector<HapticPattern>{HapticPattern::Failure, HapticPattern::LightImpact}));
    EXPECT_EQ(second, std::vector<HapticPattern>{HapticPattern::Failure});
}

TEST(Haptics, OnlyTheFailureAndTheImpactsRumbleAController) {
    struct Case {
        HapticPattern pattern;
        const char* name;
        bool rumbles;
    };
    for (const Case& c :
         {Case{HapticPattern::Selection, "selection", false}, Case{HapticPattern::Success, "success", false},
          Case{HapticPattern::Failure, "failure", true}, Case{HapticPattern::LightImpact, "light impact", true},
          Case{HapticPattern::MediumImpact, "medium impact", true}}) {
        EXPECT_EQ(Haptics::Name(c.pattern), c.name);
        // Strength and duration must be zero or positive together for a pattern.
        EXPECT_EQ(Haptics::RumbleStrength(c.pattern) > 0, c.rumbles) << c.name;
        EXPECT_EQ(Haptics::RumbleMilliseconds(c.pattern) > 0, c.rumbles) << c.name;
    }
    EXPECT_GT(Haptics::RumbleStrength(HapticPattern::Failure), Haptics::RumbleStrength(HapticPattern::MediumImpact));
    EXPECT_GT(Haptics::RumbleStrength(HapticPattern::MediumImpact),
              Haptics::RumbleStrength(HapticPattern::LightImpact));
}

}  // namespace
}  // namespace snowroll
