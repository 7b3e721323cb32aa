#pragma once
// How the stand-in ad network behaves, so tests, the autopilot and designers
// can make ads available, missing, failing or slow. Written as a preset name
// followed by comma-separated overrides, e.g. "available,latency=2,earlyClose=0.5"
// or "missing,fill.rewarded=1".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace snowroll::ads {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr int kFormatCount = 5;
// "banner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen".
const char* FormatName(AdFormat format);

struct FormatBehaviour {
    float fillRate = 1;   // share of loads that come back with an ad; the rest get "No fill."
    float errorRate = 0;  // share of loads that fail with a network error
    float loadSeconds = 0.5f;
};

struct AdSettings {
    std::array<FormatBehaviour, kFormatCount> formats{};
    float initSeconds = 0.2f;
    float openFailRate = 0;    // shows that fail to open full screen
    float earlyCloseRate = 0;  // viewers who close a full-screen ad before its end
    float videoSeconds = 5;    // how long a full-screen ad runs
    uint32_t seed = 1;         // the network's own draws, apart from the game's

    FormatBehaviour& Of(AdFormat format) { return formats[static_cast<int>(format)]; }
    const FormatBehaviour& Of(AdFormat format) const { return formats[static_cast<int>(format)]; }
};

// Presets: "available" (every load fills), "missing" (no load fills),
// "failing" (every load fails with an error and every show fails to open),
// "slow" (loads take 5 s). Overrides: fill, error, latency (each for every
// format, or one format as fill.rewarded …), init, openFail, earlyClose,
// video, seed. Rates are within [0, 1], times within [0, 3600] s.
std::optional<AdSettings> ParseAdSettings(std::string_view text, std::string* error);

}  // namespace snowroll::ads
