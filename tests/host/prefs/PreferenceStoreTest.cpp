/*
 * Checks what PreferenceStore promises about typed keys: defaults, exact values, deletion, odd
 * text, listing and persistence. Tests on StoreKinds run twice, once in memory and once on a file,
 * and expect the same results from both. The remaining tests need a real file, because they reopen
 * it, change it through SQL or read it from a second connection. Defaults passed to the getters
 * generally differ from the stored value, so a failed read shows up.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsTestSupport.h"

namespace snowroll {
namespace {

using test::TempDir;

// Each behaviour holds in memory and in a file alike.
class StoreKinds : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the store: true gives a file in the test's own directory, false the
    // special in-memory path.
    std::filesystem::path Location() const {
        return GetParam() ? dir / "prefs.sqlite3" : std::filesystem::path(PreferenceStore::kInMemory);
    }
    TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Prefs, StoreKinds, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "File" : "Memory"; });

TEST_P(StoreKinds, MissingKeysReadTheCallersDefault) {
    PreferenceStore store(Location());
    // Confirms that the parameter took effect; a file store that had fallen back to memory would
    // otherwise pass the remaining checks unnoticed.
    EXPECT_EQ(store.IsPersistent(), GetParam());
    EXPECT_EQ(store.GetInt("LevelNumber", 1), 1);
    EXPECT_EQ(store.GetInt("CurrentBigEnemyIndex", -1), -1);
    EXPECT_EQ(store.GetInt("Gold"), 0);
    EXPECT_EQ(store.GetFloat("OppoFillAmount", 0.25f), 0.25f);
    EXPECT_EQ(store.GetFloat("OppoFillAmount"), 0.0f);
    EXPECT_EQ(store.GetString("isBannerShowing", "true"), "true");
    EXPECT_EQ(store.GetString("PlayerName"), "");
    EXPECT_FALSE(store.HasKey("LevelNumber"));
}

TEST_P(StoreKinds, ValuesComeBackExactlyAtTheirLimits) {
    PreferenceStore store(Location());
    const int ints[] = {0, 1, -1, 50000, INT_MAX, INT_MIN};
    for (const int value : ints) {
        store.SetInt("i", value);
        // The fallback 7 is not among the values, so a missing key cannot pass for a correct read.
        // Reusing one key also shows that each write replaces the last.
        EXPECT_EQ(store.GetInt("i", 7), value);
    }
    const float floats[] = {0.1f,    -0.0f,    1.0f,         FLT_MIN,
                            FLT_MAX, -FLT_MAX, FLT_TRUE_MIN, std::numeric_limits<float>::infinity()};
    for (const float value : floats) {
        store.SetFloat("f", value);
        const float read = store.GetFloat("f", 7.0f);
        EXPECT_EQ(read, value);
        // -0.0f compares equal to 0.0f, so the equality check alone would miss a lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(value)) << value;
    }
    store.SetString("s", "");
    // An empty string is a stored value, not a missing key, so the getter must return it instead
    // of the default.
    EXPECT_TRUE(store.HasKey("s"));
    EXPECT_EQ(store.GetString("s", "default"), "");
}

// A key holds the type of its last write; other getters read it as missing.
TEST_P(StoreKinds, AKeyOfAnotherTypeReadsAsTheDefault) {
    PreferenceStore store(Location());
    store.SetInt("n", 3);
    // The stored 3 must not be converted to 3.0f; the getter gives back the caller's -2.5f.
    EXPECT_EQ(store.GetFloat("n", -2.5f), -2.5f);
    EXPECT_EQ(store.GetString("n", "x"), "x");
    store.SetFloat("n", 3.0f);
    EXPECT_EQ(store.GetInt("n", -1), -1);
    EXPECT_EQ(store.GetFloat("n"), 3.0f);
    store.SetString("n", "3");
    EXPECT_EQ(store.GetInt("n", -1), -1);
    EXPECT_EQ(store.GetFloat("n", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("n"), "3");
    EXPECT_TRUE(store.HasKey("n"));
}

TEST_P(StoreKinds, NanIsRefusedAndTheKeyKeepsItsValue) {
    PreferenceStore store(Location());
    store.SetFloat("OppoFillAmount", 0.5f);
    // Capturing begins after the valid write, so the error has to come from the refused one.
    LogCapture log;
    store.SetFloat("OppoFillAmount", std::nanf(""));
    EXPECT_TRUE(log.ContainsError("OppoFillAmount"));
    EXPECT_EQ(store.GetFloat("OppoFillAmount"), 0.5f);
}

TEST_P(StoreKinds, DeletingKeys) {
    PreferenceStore store(Location());
    store.SetInt("PlayerSkinNumber", 2);
    store.SetInt("PlayerSkinNumber2IsLocked", 0);
    store.SetString("PlayerName", "ANNA");

    store.DeleteKey("PlayerSkinNumber");
    EXPECT_FALSE(store.HasKey("PlayerSkinNumber"));
    EXPECT_EQ(store.GetInt("PlayerSkinNumber", 9), 9);
    EXPECT_EQ(store.GetInt("PlayerSkinNumber2IsLocked", 1), 0) << "a key that begins alike is another key";
    // Deleting a key that does not exist must do nothing, and the keys that remain are still there
    // for DeleteAll.
    store.DeleteKey("NeverWritten");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("PlayerSkinNumber2IsLocked"));
    EXPECT_FALSE(store.HasKey("PlayerName"));
    // The store has to remain usable after being emptied.
    store.SetInt("Version", 1);
    EXPECT_EQ(store.GetInt("Version"), 1);
}

// Keys and values are bound, never spliced into SQL, so any text is just text.
TEST_P(StoreKinds, KeysAndValuesHoldAnyText) {
    // The two NUL strings are given explicit lengths, 3 + 1 + 6 = 10 and 3 + 1 + 5 = 9, since
    // construction from a plain literal would stop at the NUL. They share the text before it, so a
    // store that cut keys there would merge them.
    const std::string oddTexts[] = {
        "",
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "%_*?",
        "line\nbreak\ttab",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
        "Ünïcödé ❄ 雪",
        "\xff\xfe not UTF-8",
        std::string(100000, 'k'),
    };
    PreferenceStore store(Location());
    // All keys are written before any is read. If two were treated as the same key, the later
    // value would replace the earlier and the loop below would notice.
    for (const std::string& text : oddTexts) store.SetString(text, "value of " + text);
    for (const std::string& text : oddTexts) {
        EXPECT_TRUE(store.HasKey(text)) << text.substr(0, 40);
        EXPECT_EQ(store.GetString(text), "value of " + text) << text.substr(0, 40);
    }
    EXPECT_FALSE(store.HasKey("nul")) << "a key is not cut at a NUL";
    store.DeleteKey("'); DROP TABLE prefs; --");
    EXPECT_FALSE(store.HasKey("'); DROP TABLE prefs; --"));
    EXPECT_TRUE(store.HasKey("it's"));
}

TEST(PreferenceStore, ReopeningTheFileKeepsEveryValue) {
    TempDir dir;
    // Neither parent directory exists yet, so opening the store has to create both.
    const auto file = dir / "nested" / "deeper" / "prefs.sqlite3";
    {
        PreferenceStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.FilePath(), file);
        store.SetInt("LevelNumber", 12);
        store.SetFloat("OppoFillAmount", 0.35f);
        store.SetString("isMuted", "T");
        store.SetString("PlayerName", "O'BRIEN \"SNOW\"");
        store.SetInt("Gold", 1);
        // Deleted after being written, so the reopened file must show the deletion as well as the
        // writes.
        store.DeleteKey("Gold");
    }
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("LevelNumber", 1), 12);
    EXPECT_EQ(store.GetFloat("OppoFillAmount"), 0.35f);
    EXPECT_EQ(store.GetString("isMuted", "F"), "T");
    EXPECT_EQ(store.GetString("PlayerName"), "O'BRIEN \"SNOW\"");
    EXPECT_FALSE(store.HasKey("Gold"));
    EXPECT_EQ(test::QuickCheck(file), std::vector<std::string>{"ok"});
}

// The listing is what the getters read: every key once, in its last type,
// in byte order, and a value the getters would not read is not listed.
TEST_P(StoreKinds, EntriesListEveryKeyInItsLastType) {
    PreferenceStore store(Location());
    EXPECT_TRUE(store.Entries().empty());
    store.SetString("b", "text");
    store.SetInt("a", -7);
    store.SetFloat("Z", 0.25f);
    store.SetFloat("b", 1.5f);
    store.SetString("", "");
    store.DeleteKey("missing");
    // Byte order puts the empty key first and "Z" (0x5a) before "a" (0x61). The key "b" appears
    // once, as the float that replaced its text.
    const std::vector<PrefEntry> expected{{"", std::string()}, {"Z", 0.25f}, {"a", -7}, {"b", 1.5f}};
    EXPECT_EQ(store.Entries(), expected);
}

// This store writes 32-bit integers only: a wider one, written by another
// program, reads as missing rather than cut down to some other number.
TEST(PreferenceStore, AnIntegerWiderThan32BitsReadsAsMissing) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    PreferenceStore{file}.SetInt("Gold", 1);
    // The count of 3 confirms that the outside edits took hold. Cut to 32 bits, 5000000000 would
    // read as 705032704 and -2147483649 as 2147483647; the second lies just one below INT_MIN,
    // while LevelNumber sits exactly on the upper limit and must still be read.
    ASSERT_EQ(test::SqliteRows(file,
                               "UPDATE prefs SET value = 5000000000 WHERE key = 'Gold';"
                               "INSERT INTO prefs VALUES ('Cash', -2147483649), ('LevelNumber', 2147483647);"
                               "SELECT count(*) FROM prefs"),
              std::vector<std::string>{"3"});
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("Gold", 7), 7);
    EXPECT_EQ(store.GetInt("Cash", 50000), 50000);
    EXPECT_EQ(store.GetInt("LevelNumber", 1), INT_MAX);
    // HasKey reports the row's presence whatever its value, so it is true here even though GetInt
    // gives the default and Entries leaves the key out.
    EXPECT_TRUE(store.HasKey("Gold"));
    EXPECT_EQ(store.Entries(), (std::vector<PrefEntry>{{"LevelNumber", INT_MAX}})) << "listed as the getters read";
}

TEST(PreferenceStore, WritesAreVisibleToAnotherConnectionAtOnce) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    PreferenceStore writer(file);
    writer.SetInt("Gold", 500);
    PreferenceStore reader(file);
    EXPECT_EQ(reader.GetInt("Gold"), 500);
    writer.SetInt("Gold", 1500);
    // The reader has already read 500 on its open connection, so this also shows that it does not
    // hold on to an earlier value.
    EXPECT_EQ(reader.GetInt("Gold"), 1500);
    // The journal mode is recorded in the database file, so a separate connection can confirm that
    // the store chose write-ahead logging.
    EXPECT_EQ(test::SqliteRows(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

}  // namespace
}  // namespace snowroll
