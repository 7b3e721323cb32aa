#pragma once
// Every key the game keeps in the preference store, with its type, its
// encoding and the default a read falls back to. Reads and writes go to the
// store at each access; nothing is cached here.
//
//   saved::LevelNumber.Get()            // 1 on a fresh install
//   saved::NameSet.Set(true)            // stores "true"
//   saved::PlayerSkinIsLocked(3).Get()  // "PlayerSkinNumber3IsLocked"
#include <string>
#include <string_view>

namespace snowroll::saved {

struct IntKey {
    std::string name;
    int fallback;
    int Get() const;
    void Set(int value) const;
};

struct FloatKey {
    std::string name;
    float fallback;
    float Get() const;
    void Set(float value) const;
};

struct StringKey {
    std::string name;
    std::string fallback;
    std::string Get() const;
    void Set(std::string_view value) const;
};

// Booleans stored as one of two texts. A read is true only when the stored text
// equals the true text exactly; anything else reads false.
struct BoolEncoding {
    std::string_view yes;
    std::string_view no;
};
inline constexpr BoolEncoding kTrueFalse{"true", "false"};
inline constexpr BoolEncoding kTF{"T", "F"};

struct TextFlagKey {
    std::string name;
    BoolEncoding encoding;
    bool fallback;
    bool Get() const;
    void Set(bool value) const;
};

// Booleans stored as integers: 1 = set, 0 = cleared. Only 1 reads as set.
struct IntFlagKey {
    std::string name;
    bool fallback;
    bool Get() const;
    void Set(bool value) const;
};

// The level to play, counted from 1 (the wrap rule is GameController's).
inline const IntKey LevelNumber{"LevelNumber", 1};
// Reserved selected-player number.
inline const IntKey PlayerNumber{"PlayerNumber", 0};
// Fill of the rival-skin unlock meter, in [0, 1].
inline const FloatKey OppoFillAmount{"OppoFillAmount", 0.0f};
// Index of the chosen big enemy of the seek mode.
inline const IntKey CurrentBigEnemyIndex{"CurrentBigEnemyIndex", -1};
// A stored copy of the hidden-skin index; the game computes the index instead
// of reading this, so the fallback is never used.
inline const IntKey CurrentHiddenSkinIndex{"CurrentHiddenSkinIndex", 0};
// The player has a name and need not be asked again.
inline const TextFlagKey NameSet{"NameSet", kTrueFalse, false};
// The player's display name as shown on the name label.
inline const StringKey PlayerName{"PlayerName", ""};
// The wallets; never negative (the wallets clamp before they store).
inline const IntKey Cash{"Cash", 50000};
inline const IntKey Gold{"Gold", 0};
// The selected player skin; 0 is the starting skin.
inline const IntKey PlayerSkinNumber{"PlayerSkinNumber", 0};
// 0 until the per-skin keys have been seeded on the first launch.
inline const IntKey Version{"Version", 0};
// Sound and music off; vibration off.
inline const TextFlagKey isMuted{"isMuted", kTF, false};
inline const TextFlagKey isSilent{"isSilent", kTF, false};
// A banner currently takes screen space.
inline const TextFlagKey isBannerShowing{"isBannerShowing", kTrueFalse, true};

// "PlayerSkinNumber" + skin + "IsLocked": set while the player does not own the skin.
IntFlagKey PlayerSkinIsLocked(int skin);
// "PlayerSkinNumber" + skin + "IsHidden": set while the skin is a hidden rival skin.
// Readers disagree on an absent key: the hidden-skin index and the buy button
// take it as hidden, the shop list as revealed; each passes its own view.
IntFlagKey PlayerSkinIsHidden(int skin, bool absentMeansHidden = true);
// "RequiredRewardedVideosForSkinNumber" + skin: videos still needed; -1 until the skin stores its count.
IntKey RequiredRewardedVideosForSkin(int skin);

}  // namespace snowroll::saved
