/*
 * Feeds short hand-made traces, one JSON object per line, to CheckTrace and compares the faults
 * and logged errors it finds. Most traces follow a wallet or level number through successive
 * saves, with events and log lines that may or may not account for each change. The last test goes
 * one step further: CheckStoreKeeps takes the findings of CheckTrace and compares them with a
 * PreferenceStore, so it has to run second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/platform/headless/MatchChecks.h"
#include "host/prefs/PlayerPrefs.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

// Builds the trace line for an integer save. The time is fixed at 1, which matters for skins: an
// unlock excuses a fall in gold only when it carries the same time as the charge. A state other
// than "saved", such as "writing", makes a line that must not count as a change.
std::string Saved(const char* key, int value, const char* state = "saved") {
    return std::string(R"({"t":1,"kind":"save","state":")") + state + R"(","key":")" + key +
           R"(","type":"int","value":)" + std::to_string(value) + "}";
}
// The name is pasted in without escaping, so it must hold no quotes or backslashes.
std::string Event(const char* name) { return std::string(R"({"t":1,"kind":"event","name":")") + name + "\"}"; }
// This line is what shows that a video paid. After an offer event alone, the extra gold is still a
// fault.
const std::string kRewardGiven = R"({"t":1,"kind":"log","level":"info","text":"reward given"})";
// Loading this scene starts the account afresh: a win before the line does not cover gold saved
// after it.
const std::string kGamePlay = R"({"t":1,"kind":"scene","name":"GamePlay","mode":"single"})";

struct TraceCase {
    const char* name;
    std::vector<std::string> lines;
    // The kinds in the order they are reported; empty when the trace must raise no fault.
    std::vector<std::string> faultKinds;
};

using test::PrintTo;

class MatchChecksTest : public ::testing::TestWithParam<TraceCase> {};

TEST_P(MatchChecksTest, FindsWhatTheTraceShows) {
    // With 10 as the second argument, a LevelNumber going from 10 to 4 passes as a wrap, whereas 3
    // to 2 is a save that went back.
    const MatchFindings found = CheckTrace(GetParam().lines, 10);
    std::vector<std::string> kinds;
    for (const MatchFault& f : found.faults) kinds.push_back(f.kind);
    // The whole lists are compared, so an extra, missing or reordered fault fails the case.
    EXPECT_EQ(kinds, GetParam().faultKinds);
}

// In the gold cases the first save is the starting point. From 0, one win covers the rise to 100,
// and a further 1 passes as a coin, but a second rise of 100 needs a paid video. With two offers
// and one payment, 200 is covered and 400 is not. Spending follows the same idea: 900 to 400
// passes with one unlock at that time, while a second fall to 0 has no unlock left to explain it.
INSTANTIATE_TEST_SUITE_P(
    Traces, MatchChecksTest,
    ::testing::Values(
        TraceCase{"a win paid once and a coin",
                  {kGamePlay, Saved("Gold", 0), Event("LevelComplete_1"), Saved("Gold", 100), Saved("Gold", 101)},
                  {}},
        TraceCase{"a win paid twice",
                  {kGamePlay, Saved("Gold", 0), Event("LevelComplete_1"), Saved("Gold", 100), Saved("Gold", 200)},
                  {"reward paid twice"}},
        TraceCase{"a win doubled by a video",
                  {kGamePlay, Saved("Gold", 0), Event("LevelComplete_1"), Event("RV_OnWatchAdForDoubleReward"),
                   kRewardGiven, Saved("Gold", 100), Saved("Gold", 200)},
                  {}},
        TraceCase{"a doubling whose video never paid",
                  {kGamePlay, Saved("Gold", 0), Event("LevelComplete_1"), Event("RV_OnWatchAdForDoubleReward"),
                   Saved("Gold", 100), Saved("Gold", 200)},
                  {"reward paid twice"}},
        TraceCase{"one paid video for two offers doubles once",
                  {kGamePlay, Saved("Gold", 0), Event("LevelComplete_1"), Event("RV_OnWatchAdForDoubleReward"),
                   Event("RV_OnWatchAdForDoubleReward"), kRewardGiven, Saved("Gold", 100), Saved("Gold", 200),
                   Saved("Gold", 400)},
                  {"reward paid twice"}},
        TraceCase{"the main screen's and the shop's gold videos",
                  {kGamePlay, Saved("Gold", 0), Event("RV_OnWatchingExtraGoldAd"), kRewardGiven, Saved("Gold", 500),
                   Event("RV_OnWatchingExtra1000Coins"), kRewardGiven, Saved("Gold", 1500)},
                  {}},
        TraceCase{"a gold video offered but never paid",
                  {kGamePlay, Saved("Gold", 0), Event("RV_OnWatchingExtraGoldAd"), Saved("Gold", 500)},
                  {"reward paid twice"}},
        TraceCase{"a reload does not carry a win over",
                  {kGamePlay, Saved("Gold", 0), Event("LevelComplete_1"), kGamePlay, Saved("Gold", 100)},
                  {"reward paid twice"}},
        TraceCase{"a change only being written counts for nothing",
                  {kGamePlay, Saved("Gold", 0), Saved("Gold", 500, "writing")},
                  {}},
        TraceCase{"a negative wallet", {Saved("Cash", -5)}, {"negative wallet"}},
        TraceCase{"a wallet that loses in a match", {Saved("Cash", 50000), Saved("Cash", 49000)}, {"save went back"}},
        TraceCase{"gold that buys a skin",
                  {Saved("Gold", 900), Saved("Gold", 400), Saved("PlayerSkinNumber1IsLocked", 0)},
                  {}},
        TraceCase{"gold spent with no skin bought", {Saved("Gold", 900), Saved("Gold", 400)}, {"save went back"}},
        TraceCase{"a skin charged twice",
                  {Saved("Gold", 900), Saved("Gold", 400), Saved("Gold", 0), Saved("PlayerSkinNumber1IsLocked", 0)},
                  {"save went back"}},
        TraceCase{"a skin unlocked in a later frame than the charge",
                  {Saved("Gold", 900), Saved("Gold", 400),
                   R"({"t":2,"kind":"save","state":"saved","key":"PlayerSkinNumber1IsLocked","type":"int","value":0})"},
                  {"save went back"}},
        TraceCase{"a negative sample",
                  {R"({"t":2,"kind":"sample","name":"Wallets.CashController.targetCash","value":-1})"},
                  {"negative wallet"}},
        TraceCase{"the level going back", {Saved("LevelNumber", 3), Saved("LevelNumber", 2)}, {"save went back"}},
        TraceCase{"the last level wrapping to an earlier one", {Saved("LevelNumber", 10), Saved("LevelNumber", 4)}, {}},
        TraceCase{"a line that is not JSON", {R"({"t":1,"kind":"sa)"}, {"bad trace"}}),
    test::NamedCase{});

// Three lines at level "error" land in three different groups, and the "info" line lands in none
// of them.
TEST(MatchChecks, SortsTheErrorsLogged) {
    const MatchFindings found = CheckTrace(
        {R"({"t":1,"kind":"log","level":"error","text":"Rewarded ad failed to load an ad with error : No fill."})",
         R"({"t":1,"kind":"log","level":"error","text":"scene Level4: no scene file at /x/assets/scenes/Level4.json"})",
         R"({"t":1,"kind":"log","level":"error","text":"GamePlayUIController: no GoldText to double"})",
         R"({"t":1,"kind":"log","level":"info","text":"Loading Scene"})"},
        10);
    EXPECT_EQ(found.expectedErrors.size(), 1u);
    EXPECT_EQ(found.missingLevelErrors.size(), 1u);
    ASSERT_EQ(found.unexpectedErrors.size(), 1u);
    // The unexpected errors are keyed by their text.
    EXPECT_EQ(found.unexpectedErrors.begin()->first, "GamePlayUIController: no GoldText to double");
}

TEST(MatchChecks, TheStoreMustHoldEveryLastSavedValue) {
    PreferenceStore store{std::filesystem::path(PreferenceStore::kInMemory)};
    store.SetInt("Gold", 300);
    store.SetString("isMuted", "T");
    store.SetInt("LevelNumber", 2);
    // Two of the four keys would be easy to misjudge: Cash ends deleted, so its absence from the
    // store is correct, and LevelNumber was last saved as 3 while the store holds 2, which is the
    // single loss.
    MatchFindings found = CheckTrace(
        {Saved("Gold", 300), R"({"t":1,"kind":"save","state":"saved","key":"isMuted","type":"string","value":"T"})",
         Saved("LevelNumber", 3), R"({"t":1,"kind":"save","state":"saved","key":"Cash","type":"delete"})"},
        10);
    // Starting from no faults shows that the one counted below was added by CheckStoreKeeps.
    ASSERT_TRUE(found.faults.empty());
    CheckStoreKeeps(store, found);
    ASSERT_EQ(found.faults.size(), 1u);
    EXPECT_EQ(found.faults[0].kind, "save lost");
    EXPECT_NE(found.faults[0].text.find("holds 2 under \"LevelNumber\""), std::string::npos) << found.faults[0].text;
}

}  // namespace
}  // namespace snowroll
