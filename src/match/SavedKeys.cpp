/*
 * Carries typed reads and writes through to the preference store, and builds the names of the keys
 * that exist once per skin. Flags are translated to and from their stored text or number on the
 * way.
 */
#include "match/SavedKeys.h"

#include "host/prefs/PlayerPrefs.h"

namespace snowroll::saved {
namespace {

std::string PerSkinKey(int skin, std::string_view suffix) {
    return "PlayerSkinNumber" + std::to_string(skin) + std::string(suffix);
}

}  // namespace

int IntKey::Get() const { return PlayerPrefs::GetInt(name, fallback); }
void IntKey::Set(int value) const { PlayerPrefs::SetInt(name, value); }

float FloatKey::Get() const { return PlayerPrefs::GetFloat(name, fallback); }
void FloatKey::Set(float value) const { PlayerPrefs::SetFloat(name, value); }

std::string StringKey::Get() const { return PlayerPrefs::GetString(name, fallback); }
void StringKey::Set(std::string_view value) const { PlayerPrefs::SetString(name, value); }

// The fallback is first turned into its own text, so one comparison settles stored and absent keys
// alike: with T and F, an absent key with a false fallback yields "F" and reads false.
bool TextFlagKey::Get() const {
    return PlayerPrefs::GetString(name, fallback ? encoding.yes : encoding.no) == encoding.yes;
}
void TextFlagKey::Set(bool value) const { PlayerPrefs::SetString(name, value ? encoding.yes : encoding.no); }

bool IntFlagKey::Get() const { return PlayerPrefs::GetInt(name, fallback ? 1 : 0) == 1; }
void IntFlagKey::Set(bool value) const { PlayerPrefs::SetInt(name, value ? 1 : 0); }

IntFlagKey PlayerSkinIsLocked(int skin) { return {PerSkinKey(skin, "IsLocked"), false}; }

// absentMeansHidden affects reads only; Set stores 1 or 0 whatever it is.
IntFlagKey PlayerSkinIsHidden(int skin, bool absentMeansHidden) {
    return {PerSkinKey(skin, "IsHidden"), absentMeansHidden};
}

IntKey RequiredRewardedVideosForSkin(int skin) {
    return {"RequiredRewardedVideosForSkinNumber" + std::to_string(skin), -1};
}

}  // namespace snowroll::saved
