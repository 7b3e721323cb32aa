#include <gtest/gtest.h>

#include "host/haptics/Haptics.h"
#include "host/platform/sdl/ControllerRumble.h"

namespace snowroll {
namespace {

// With no game controller plugged in (as on the test machines) every pattern
// passes quietly, and the other listeners are still told.
TEST(ControllerRumble, WithoutAControllerEveryPatternPassesQuietly) {
    HapticCapture capture;
    {
        sdl::ControllerRumble rumble;
        for (HapticPattern pattern : {HapticPattern::Selection, HapticPattern::Success, HapticPattern::Failure,
                                      HapticPattern::LightImpact, HapticPattern::MediumImpact})
            Haptics::Request(pattern);
    }
    Haptics::Request(HapticPattern::Failure);  // after the rumble is gone
    EXPECT_EQ(capture.Requests().size(), 6u);
}

}  // namespace
}  // namespace snowroll
