/*
 * Turns text such as "slow,fill.rewarded=0.5,video=10" into settings: the first part names a
 * preset and each later part overrides one value, from left to right. Split cuts the text, Number
 * reads each value strictly, and Apply checks its range and stores it. The first bad part ends the
 * parse with a reason, and no half-applied settings are returned.
 */
#include "host/ads/AdSettings.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

namespace snowroll::ads {
namespace {

// Apply searches this list for format names and uses all of it for a key without one, so a format
// left out could not be set from text.
constexpr std::array<AdFormat, kFormatCount> kFormats{AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                                      AdFormat::RewardedInterstitial, AdFormat::AppOpen};

std::optional<AdSettings> Preset(std::string_view name) {
    AdSettings settings;
    if (name == "available") return settings;
    if (name == "missing") {
        for (FormatBehaviour& f : settings.formats) f.fillRate = 0;
        return settings;
    }
    if (name == "failing") {
        // Open failures are set as well, so clearing the load error for one format still leaves
        // its ads unable to open.
        for (FormatBehaviour& f : settings.formats) f.errorRate = 1;
        settings.openFailRate = 1;
        return settings;
    }
    if (name == "slow") {
        for (FormatBehaviour& f : settings.formats) f.loadSeconds = 5;
        return settings;
    }
    return std::nullopt;
}

std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "0.5s" and an empty value are refused. from_chars also
    // accepts "inf" and "nan", which the last test rejects.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(by, start);
        // Empty pieces are kept, so "a,,b" gives three parts and an empty text gives one. The
        // parts are views into the text, which must outlive them.
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Applies one "key=value"; false with the reason when it cannot.
bool Apply(AdSettings& settings, std::string_view key, double value, std::string& why) {
    const auto rate = [&](float& field) {
        // The comma operator stores the reason and then returns false.
        if (value < 0 || value > 1) return why = "a rate is within 0 and 1", false;
        field = static_cast<float>(value);
        return true;
    };
    const auto seconds = [&](float& field) {
        if (value < 0 || value > 3600) return why = "a time is within 0 and 3600 seconds", false;
        field = static_cast<float>(value);
        return true;
    };
    // "fill.rewarded" splits into base "fill" and format "rewarded" and changes one format; plain
    // "fill" has no dot, so base is the whole key and all formats change.
    const size_t dot = key.find('.');
    const std::string_view base = key.substr(0, dot);
    std::vector<AdFormat> which;
    if (dot == std::string_view::npos) {
        which.assign(kFormats.begin(), kFormats.end());
    } else {
        const std::string_view format = key.substr(dot + 1);
        for (AdFormat f : kFormats)
            if (format == FormatName(f)) which.push_back(f);
        if (which.empty()) return why = fmt::format("no ad format is called \"{}\"", format), false;
    }
    using Field = float FormatBehaviour::*;
    // The member pointer lets one loop serve all three per-format fields. The value is the same
    // for each format, so a value out of range fails on the first one, before anything is written.
    const auto each = [&](Field field, bool isRate) {
        for (AdFormat f : which)
            if (!(isRate ? rate(settings.Of(f).*field) : seconds(settings.Of(f).*field))) return false;
        return true;
    };
    if (base == "fill") return each(&FormatBehaviour::fillRate, true);
    if (base == "error") return each(&FormatBehaviour::errorRate, true);
    if (base == "latency") return each(&FormatBehaviour::loadSeconds, false);
    // From here on the settings are global, so a key such as "video.banner" is refused.
    if (dot != std::string_view::npos) return why = fmt::format("\"{}\" is not set per format", base), false;
    if (key == "init") return seconds(settings.initSeconds);
    if (key == "openFail") return rate(settings.openFailRate);
    if (key == "earlyClose") return rate(settings.earlyCloseRate);
    if (key == "video") return seconds(settings.videoSeconds);
    if (key == "seed") {
        // The upper limit is the largest 32-bit unsigned value, which a double holds exactly, so
        // the cast below keeps the number. A seed of 1.5 is refused.
        if (value < 0 || value > 4294967295.0 || value != std::floor(value))
            return why = "the seed is a whole number from 0", false;
        settings.seed = static_cast<uint32_t>(value);
        return true;
    }
    why = fmt::format("unknown setting \"{}\"", key);
    return false;
}

}  // namespace

// These names are also what Apply matches after the dot, so changing one changes which settings
// text is accepted.
const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewardedInterstitial";
        case AdFormat::AppOpen:
            return "appOpen";
    }
    // Reached only by a value outside the named formats, such as one made by a cast.
    return "?";
}

std::optional<AdSettings> ParseAdSettings(std::string_view text, std::string* error) {
    const auto fail = [&](std::string why) -> std::optional<AdSettings> {
        if (error) *error = fmt::format("ad settings \"{}\": {}", text, why);
        return std::nullopt;
    };
    const std::vector<std::string_view> parts = Split(text, ',');
    // Split returns at least one part, so front() is valid. The preset is required: "fill=0" alone
    // is refused, and "available,fill=0" works.
    std::optional<AdSettings> settings = Preset(parts.front());
    if (!settings) return fail(fmt::format("\"{}\" is no preset (available, missing, failing, slow)", parts.front()));
    for (size_t i = 1; i < parts.size(); ++i) {
        const size_t eq = parts[i].find('=');
        if (eq == std::string_view::npos) return fail(fmt::format("\"{}\" is not key=value", parts[i]));
        const std::optional<double> value = Number(parts[i].substr(eq + 1));
        if (!value) return fail(fmt::format("\"{}\" is not a number", parts[i].substr(eq + 1)));
        std::string why;
        // Later parts win: "available,fill=0,fill.banner=1" leaves only banners filling.
        if (!Apply(*settings, parts[i].substr(0, eq), *value, why)) return fail(why);
    }
    return settings;
}

}  // namespace snowroll::ads
