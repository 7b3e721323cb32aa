/*
 * Walks a match's JSON trace once, in order, and turns it into faults, error tallies, counters and
 * the last value saved under each key. CheckTrace hands every line that parses as an object to one
 * Walk, which remembers the integers saved so far, the charges still waiting for a skin, and
 * payment counts that restart at each gameplay load. Saves are judged against what came earlier,
 * so the lines must arrive in trace order. StoreHolds and CheckStoreKeeps come afterwards and hold
 * the surviving last saves against a store.
 */
#include "host/platform/headless/MatchChecks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "host/platform/headless/Trace.h"
#include "host/prefs/PlayerPrefs.h"

namespace snowroll {
namespace {

using nlohmann::json;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Wallets are only paid into, except gold that buys a skin.
bool IsWallet(std::string_view key) { return key == "Gold" || key == "Cash"; }

// "PlayerSkinNumber<n>IsLocked": a skin's lock, saved as 0 when the player comes to own it.
bool IsSkinLock(std::string_view key) {
    constexpr std::string_view kPrefix = "PlayerSkinNumber", kSuffix = "IsLocked";
    // The length test demands at least one character between the two parts:
    // "PlayerSkinNumberIsLocked" (16 + 8 characters) is refused here, because all_of below would
    // accept an empty number. "PlayerSkinNumber12IsLocked" has 26 and leaves "12".
    if (key.size() <= kPrefix.size() + kSuffix.size() || !StartsWith(key, kPrefix) || !key.ends_with(kSuffix))
        return false;
    const std::string_view number = key.substr(kPrefix.size(), key.size() - kPrefix.size() - kSuffix.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct Walk {
    int lastLevel = 0;
    MatchFindings findings;
    std::map<std::string, int> ints;  // the last saved integers
    // Payments larger than a coin since the gameplay scene last loaded, and what may justify them.
    int bigPayments = 0;
    // These three counts and bigPayments restart together at each gameplay load.
    int completionsHere = 0;
    int goldOffersHere = 0;
    int videosPaidHere = 0;
    // A video's gold (a doubled reward, 500 on the main screen, 1000 in the
    // shop) is paid only for an offer whose video paid.
    int VideoPaymentsAllowed() const { return std::min(goldOffersHere, videosPaidHere); }
    // Gold that went down, waiting for the skin it bought: a purchase saves
    // the charge and the skin's unlock in the same frame.
    struct Spend {
        double t;
        int from, to;
    };
    std::vector<Spend> unpaired;

    // Charges still without a skin once their frame is over are gold lost.
    void SettleSpendsBefore(double t) {
        std::erase_if(unpaired, [&](const Spend& s) {
            // A charge made at exactly t stays, since its unlock may still follow in the same
            // frame.
            if (s.t >= t) return false;
            Fault(s.t, "save went back",
                  fmt::format("the Gold wallet went down from {} to {} without a skin bought", s.from, s.to));
            return true;
        });
    }

    void Fault(double t, const char* kind, std::string text) {
        findings.faults.push_back({kind, fmt::format("t={}: {}", t, text)});
    }

    void Saved(double t, const json& line) {
        const std::string key = line.value("key", "");
        const std::string type = line.value("type", "");
        ++findings.saves;
        // A save without a value, such as a delete, is kept with empty text; StoreHolds answers
        // for a delete before it would parse that text.
        findings.lastSaved[key] = {type, line.contains("value") ? line["value"].dump() : std::string()};
        if (type == "deleteAll") {
            // This also drops the entry just written for the deleteAll line itself. With ints
            // empty too, the next save of a wallet has no earlier amount to be compared with.
            findings.lastSaved.clear();
            ints.clear();
            return;
        }
        if (type != "int") {
            // The key no longer holds an integer, so a later int save under it counts as its
            // first.
            ints.erase(key);
            return;
        }
        const int value = line["value"].get<int>();
        // Line has already settled older charges, so the front is the oldest one of this frame.
        // The times are compared exactly, and the charge has to be saved before the unlock for the
        // two to pair.
        if (IsSkinLock(key) && value == 0 && !unpaired.empty() && unpaired.front().t == t) {
            // One unlock answers for one charge: a skin charged twice leaves the second unpaired.
            unpaired.erase(unpaired.begin());
            ++findings.skinsBought;
        }
        const auto before = ints.find(key);
        const bool known = before != ints.end();
        const int previous = known ? before->second : 0;
        ints[key] = value;
        if (IsWallet(key)) {
            if (value < 0) Fault(t, "negative wallet", fmt::format("the {} wallet went negative: {}", key, value));
            // The first amount seen is only a starting point: without an earlier one, neither a
            // drop nor a payment can be judged.
            if (!known) return;
            if (value < previous && key == "Gold")
                unpaired.push_back({t, previous, value});
            else if (value < previous)
                Fault(t, "save went back", fmt::format("the {} wallet went down from {} to {}", key, previous, value));
            // A coin pays one; anything larger is a level's reward or a video's gold.
            if (key == "Gold" && value - previous > 1) {
                ++findings.rewardsPaid;
                // The completion or video must appear in the trace before the gold it justifies.
                // With one completion, two gold offers and one paid video, 1 + min(2, 1) = 2 large
                // payments pass and a third is a fault.
                if (++bigPayments > completionsHere + VideoPaymentsAllowed())
                    Fault(t, "reward paid twice",
                          fmt::format("a reward was paid twice: gold {} -> {} after {} completion(s) and {} "
                                      "gold video offer(s) in this load",
                                      previous, value, completionsHere, goldOffersHere));
            }
        } else if (key == "LevelNumber" && known && value < previous && previous < lastLevel) {
            // A drop from lastLevel or beyond is allowed, as the game starts over there. With
            // lastLevel 30, going from 30 to 1 passes, while going from 12 to 11 is a fault.
            Fault(t, "save went back", fmt::format("the saved level went back from {} to {}", previous, value));
        }
    }

    void Line(const json& line) {
        const std::string kind = line.value("kind", "");
        const double t = line.value("t", 0.0);
        // Runs before the line is looked at, whatever its kind, so the first line with a later
        // time closes the frame of any waiting charge.
        SettleSpendsBefore(t);
        if (kind == "save") {
            // A save in any other state changes neither the wallets nor lastSaved.
            if (line.value("state", "") == "saved") Saved(t, line);
        } else if (kind == "log" && line.value("level", "") == "error") {
            const std::string text = line.value("text", "");
            // The first matching test takes the text, and equal texts share one entry whose number
            // grows.
            ++(IsExpectedError(text)       ? findings.expectedErrors
               : IsMissingLevelError(text) ? findings.missingLevelErrors
                                           : findings.unexpectedErrors)[text];
        } else if (kind == "log" && line.value("text", "") == "reward given") {
            // Counted whatever the video was watched for; taking the smaller of this and the gold
            // offers keeps other videos from justifying gold.
            ++videosPaidHere;
        } else if (kind == "scene" && line.value("name", "") == "GamePlay") {
            ++findings.gameplayLoads;
            // Payments and their grounds are reset together, so a completion left unrewarded in
            // one load cannot excuse an extra payment in the next. The totals in findings run on.
            bigPayments = completionsHere = goldOffersHere = videosPaidHere = 0;
        } else if (kind == "event") {
            const std::string name = line.value("name", "");
            if (StartsWith(name, "LevelComplete_")) ++findings.completions, ++completionsHere;
            if (StartsWith(name, "LevelFailed_")) ++findings.failures;
            if (name == "RV_OnWatchAdForDoubleReward" || name == "RV_OnWatchingExtraGoldAd" ||
                name == "RV_OnWatchingExtra1000Coins")
                ++goldOffersHere;
        } else if (kind == "ad" && line.value("action", "") == "Show" && line.value("adType", "") != "Banner") {
            ++findings.adsShown;
        } else if (kind == "sample" && line["value"].is_number() && line["value"].get<double>() < 0) {
            Fault(t, "negative wallet",
                  fmt::format("{} sampled negative: {}", line.value("name", ""), line["value"].dump()));
        }
    }
};

}  // namespace

bool IsExpectedError(std::string_view text) {
    return text.find("failed to load an ad with error") != std::string_view::npos ||
           text.find("failed to open full screen content with error") != std::string_view::npos;
}

bool IsMissingLevelError(std::string_view text) {
    // A missing file is accepted only for scenes whose name begins with "Level"; the same message
    // about another scene stays an unexpected error. The text about rival stages passes both this
    // test and the one below.
    if (!StartsWith(text, "scene Level") && text.find("the level has no rival stage data") == std::string_view::npos)
        return false;
    return text.find(": no scene file at ") != std::string_view::npos ||
           text.find(" did not load; the running scenes go on") != std::string_view::npos ||
           text.find("the level has no rival stage data") != std::string_view::npos;
}

MatchFindings CheckTrace(const std::vector<std::string>& lines, int lastLevel) {
    Walk walk;
    walk.lastLevel = lastLevel;
    for (const std::string& text : lines) {
        if (text.empty()) continue;
        // With exceptions turned off, bad text comes back as a discarded value, so one broken line
        // becomes a fault and the walk goes on.
        const json line = json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            walk.findings.faults.push_back({"bad trace", "a trace line is not JSON: " + text.substr(0, 200)});
            continue;
        }
        walk.Line(line);
    }
    // No later line closes the last frame, so an infinite time settles whatever charges are left
    // in it.
    walk.SettleSpendsBefore(std::numeric_limits<double>::infinity());
    // A member is not moved out implicitly on return; without the move all the maps would be
    // copied.
    return std::move(walk.findings);
}

bool StoreHolds(const PreferenceStore& store, const std::string& key, const SavedValue& value) {
    if (value.type == "delete") return !store.HasKey(key);
    if (!store.HasKey(key)) return false;
    const json wanted = json::parse(value.json, nullptr, false);
    if (value.type == "int") return wanted.is_number_integer() && wanted.get<int>() == store.GetInt(key, 0);
    // The trace's number is narrowed to float before the exact comparison; 0.1 read as a double
    // would not equal the stored 0.1f.
    if (value.type == "float") return wanted.is_number() && wanted.get<float>() == store.GetFloat(key, 0);
    // Both sides are compared as parsed values, so a different way of escaping the same text does
    // not count as a loss.
    return json::parse(JsonString(store.GetString(key)), nullptr, false) == wanted;
}

std::string StoredText(const PreferenceStore& store, const std::string& key) {
    if (!store.HasKey(key)) return "nothing";
    // A getter of another type gives its default, so two defaults that differ tell the type.
    if (store.GetInt(key, 1) == store.GetInt(key, 2)) return std::to_string(store.GetInt(key, 0));
    if (store.GetFloat(key, 1) == store.GetFloat(key, 2)) return JsonNumber(store.GetFloat(key, 0));
    return JsonString(store.GetString(key));
}

// Adds to the findings CheckTrace returned, so it must run after it. Keys wiped by a deleteAll and
// not saved again are not looked at.
void CheckStoreKeeps(const PreferenceStore& store, MatchFindings& findings) {
    for (const auto& [key, saved] : findings.lastSaved)
        if (!StoreHolds(store, key, saved))
            findings.faults.push_back(
                {"save lost", fmt::format("the store holds {} under \"{}\", not its last saved {}",
                                          StoredText(store, key), key, saved.json)});
}

}  // namespace snowroll
