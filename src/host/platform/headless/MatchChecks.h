#pragma once
// What the soak checks in one match's trace: the store's saved changes never
// make a wallet negative, never pay a reward twice, never move progress back
// (gold goes down only by buying a skin, charged once),
// and the file keeps the last saved value of every key; error lines are
// sorted into those the stand-in ad network injects on purpose and the rest.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace snowroll {

class PreferenceStore;

struct SavedValue {
    std::string type;  // "int", "float", "string", "delete"
    std::string json;  // the value as the trace wrote it
};

struct MatchFault {
    std::string kind;  // "negative wallet", "reward paid twice", "save went back", "save lost", "bad trace"
    std::string text;
};

struct MatchFindings {
    std::vector<MatchFault> faults;
    std::map<std::string, int> expectedErrors;
    std::map<std::string, int> unexpectedErrors;
    // Errors of playing on past the levels that are built (the level list names more).
    std::map<std::string, int> missingLevelErrors;
    // The last value saved under each key, to hold against the file afterwards.
    std::map<std::string, SavedValue> lastSaved;
    int gameplayLoads = 0;
    int completions = 0;
    int failures = 0;
    int adsShown = 0;
    int rewardsPaid = 0;
    int skinsBought = 0;
    int saves = 0;
};

// The ad network's own failures ("No fill.", a network error, an ad that
// cannot open): the game logs them as errors by design and goes on.
bool IsExpectedError(std::string_view text);

// A level the level list names but whose scene is not built yet, and what
// follows from it (the rivals find no stages): logged, and the match goes on.
bool IsMissingLevelError(std::string_view text);

// `lastLevel` is the highest level number the game's level list holds: only
// moving past it may bring the saved level number down.
MatchFindings CheckTrace(const std::vector<std::string>& lines, int lastLevel);

// True when the store holds that saved value under the key (or, for a delete, nothing).
bool StoreHolds(const PreferenceStore& store, const std::string& key, const SavedValue& value);
// What the store holds under the key, as a trace would write it; "nothing" when absent.
std::string StoredText(const PreferenceStore& store, const std::string& key);

// Adds a fault for every key whose value in the store is not its last saved one.
void CheckStoreKeeps(const PreferenceStore& store, MatchFindings& findings);

}  // namespace snowroll
