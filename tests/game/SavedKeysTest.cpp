/*
 * Pins down the key names, defaults and stored encodings of the saved values, because changing one
 * would make existing saves read differently. The tests start from an empty store in memory and
 * set the typed keys against raw PlayerPrefs calls, so reading and writing are checked separately
 * and not merely against each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/prefs/PlayerPrefs.h"
#include "match/SavedKeys.h"

namespace snowroll {
namespace {

class SavedKeysTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::OpenInMemory(); }
};

TEST_F(SavedKeysTest, FreshStoreReadsTheDefaults) {
    struct IntCase {
        const saved::IntKey& key;
        int expected;
    };
    for (const IntCase& c : {IntCase{saved::LevelNumber, 1}, IntCase{saved::PlayerNumber, 0},
                             IntCase{saved::CurrentBigEnemyIndex, -1}, IntCase{saved::Cash, 50000},
                             IntCase{saved::Gold, 0}, IntCase{saved::PlayerSkinNumber, 0}, IntCase{saved::Version, 0}})
        EXPECT_EQ(c.key.Get(), c.expected) << c.key.name;
    EXPECT_EQ(saved::RequiredRewardedVideosForSkin(4).Get(), -1);
    EXPECT_EQ(saved::OppoFillAmount.Get(), 0.0f);
    EXPECT_EQ(saved::PlayerName.Get(), "");
    EXPECT_FALSE(saved::NameSet.Get());
    EXPECT_FALSE(saved::isMuted.Get());
    EXPECT_FALSE(saved::isSilent.Get());
    EXPECT_TRUE(saved::isBannerShowing.Get());
    EXPECT_FALSE(saved::PlayerSkinIsLocked(3).Get());
    EXPECT_TRUE(saved::PlayerSkinIsHidden(11).Get());
    // The second argument is the value for an absent key: the same skin reads as hidden without it
    // and as shown with false.
    EXPECT_FALSE(saved::PlayerSkinIsHidden(11, false).Get());
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelNumber"));  // a read never writes
}

TEST_F(SavedKeysTest, TheTwoBooleanEncodingsAreKeptApart) {
    struct Case {
        const saved::TextFlagKey& key;
        const char* stored;
        bool reads;
    };
    // isMuted and isSilent use "T" and "F"; NameSet and isBannerShowing use "true" and "false".
    // The banner flag defaults to true, but that applies to an absent key alone: a stored "True"
    // reads as false.
    for (const Case& c : {Case{saved::isMuted, "T", true}, Case{saved::isMuted, "true", false},
                          Case{saved::isSilent, "F", false}, Case{saved::NameSet, "true", true},
                          Case{saved::NameSet, "T", false}, Case{saved::isBannerShowing, "false", false},
                          Case{saved::isBannerShowing, "True", false}, Case{saved::isBannerShowing, "", false}}) {
        PlayerPrefs::SetString(c.key.name, c.stored);
        EXPECT_EQ(c.key.Get(), c.reads) << c.key.name << " = \"" << c.stored << "\"";
    }
}

TEST_F(SavedKeysTest, BooleansAreWrittenInTheirOwnEncoding) {
    saved::NameSet.Set(true);
    saved::isBannerShowing.Set(false);
    saved::isMuted.Set(true);
    saved::isSilent.Set(false);
    EXPECT_EQ(PlayerPrefs::GetString("NameSet"), "true");
    EXPECT_EQ(PlayerPrefs::GetString("isBannerShowing"), "false");
    EXPECT_EQ(PlayerPrefs::GetString("isMuted"), "T");
    EXPECT_EQ(PlayerPrefs::GetString("isSilent"), "F");
}

TEST_F(SavedKeysTest, PerSkinKeysAreBuiltFromThePlainNumber) {
    EXPECT_EQ(saved::PlayerSkinIsLocked(3).name, "PlayerSkinNumber3IsLocked");
    EXPECT_EQ(saved::PlayerSkinIsHidden(10).name, "PlayerSkinNumber10IsHidden");
    EXPECT_EQ(saved::RequiredRewardedVideosForSkin(7).name, "RequiredRewardedVideosForSkinNumber7");

    saved::PlayerSkinIsLocked(0).Set(true);
    saved::PlayerSkinIsHidden(2).Set(false);
    // The fallback -9 is neither 0 nor 1, so a key that was not written cannot pass for a stored
    // flag.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerSkinNumber0IsLocked", -9), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerSkinNumber2IsHidden", -9), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerSkinNumber"));  // the selected skin is another key
}

TEST_F(SavedKeysTest, OnlyOneCountsAsASetSkinFlag) {
    PlayerPrefs::SetInt("PlayerSkinNumber5IsHidden", 2);
    // Hidden is the default here, so the false comes from the stored 2. Below, the default is
    // false, so the true comes from the stored 1.
    EXPECT_FALSE(saved::PlayerSkinIsHidden(5).Get());
    PlayerPrefs::SetInt("PlayerSkinNumber5IsHidden", 1);
    EXPECT_TRUE(saved::PlayerSkinIsHidden(5, false).Get());
}

}  // namespace
}  // namespace snowroll
