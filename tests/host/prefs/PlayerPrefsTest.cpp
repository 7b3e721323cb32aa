/*
 * Exercises the static PlayerPrefs calls, which all act on one current store for the whole
 * process, and the choice of the default directory from XDG_DATA_HOME and HOME. Because that store
 * is shared, the fixture closes it before and after each test. Values written through PlayerPrefs
 * are checked on disk by closing it and opening a separate PreferenceStore on the same path.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsTestSupport.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

namespace fs = std::filesystem;
using test::PrintTo;
using test::TempDir;

// Sets or clears an environment variable for one test and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may stop being valid once the
        // variable is changed. An unset variable leaves old_ empty, which the destructor turns
        // back into unsetenv, so unset and empty stay distinct.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, at the end of its own life.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }
    TempDir dir;
};

TEST_F(PlayerPrefsTest, WithoutAnOpenStoreKeysLiveInMemoryAndThatIsSaidOnce) {
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNumber", 1), 1);
    PlayerPrefs::SetInt("LevelNumber", 2);
    PlayerPrefs::SetString("isMuted", "T");
    EXPECT_EQ(PlayerPrefs::GetInt("LevelNumber", 1), 2);
    EXPECT_EQ(PlayerPrefs::GetString("isMuted", "F"), "T");
    EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());

    int told = 0;
    // Adds one for each line with the phrase. Several calls came before, so a notice given on
    // every call would count higher than 1.
    for (const auto& line : log.Lines()) told += line.text.find("no store was opened") != std::string::npos;
    EXPECT_EQ(told, 1);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerPrefsTest, OpenSwitchesTheStoreEveryCallSees) {
    const auto first = dir / "first.sqlite3";
    const auto second = dir / "second.sqlite3";
    ASSERT_TRUE(PlayerPrefs::Open(first));
    PlayerPrefs::SetInt("Gold", 300);
    PlayerPrefs::SetFloat("OppoFillAmount", 0.4f);
    ASSERT_TRUE(PlayerPrefs::Open(second));
    // Gold was written to the first store only, so finding it here would mean that calls still
    // reached the old one.
    EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
    PlayerPrefs::SetInt("Gold", 7);
    PlayerPrefs::Close();

    EXPECT_EQ(PreferenceStore(first).GetInt("Gold"), 300);
    EXPECT_EQ(PreferenceStore(first).GetFloat("OppoFillAmount"), 0.4f);
    EXPECT_EQ(PreferenceStore(second).GetInt("Gold"), 7);

    PlayerPrefs::OpenInMemory();
    EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());
    EXPECT_FALSE(PlayerPrefs::HasKey("Gold"));
}

TEST_F(PlayerPrefsTest, DeletingThroughTheFacade) {
    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("Version", 1);
    PlayerPrefs::SetInt("PlayerSkinNumber1IsLocked", 1);
    PlayerPrefs::DeleteKey("Version");
    EXPECT_FALSE(PlayerPrefs::HasKey("Version"));
    EXPECT_TRUE(PlayerPrefs::HasKey("PlayerSkinNumber1IsLocked"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerSkinNumber1IsLocked"));
}

// One environment and the directory it should lead to. An xdgDataHome of nullopt unsets the
// variable, while an empty string sets it to nothing; both must fall back to HOME.
struct Location {
    const char* name;
    std::optional<std::string> xdgDataHome;  // relative to the test directory unless it starts with '/'
    bool home;
    const char* expected;  // under the test directory; empty when there is no place
};

const Location kLocations[] = {
    {"XdgDataHome", "xdg", true, "xdg/snowroll"},
    {"XdgDataHomeWithoutHome", "xdg", false, "xdg/snowroll"},
    {"EmptyXdgFallsBackToHome", "", true, "home/.local/share/snowroll"},
    {"RelativeXdgIsIgnored", "relative/xdg", true, "home/.local/share/snowroll"},
    {"NoXdg", std::nullopt, true, "home/.local/share/snowroll"},
    {"Nowhere", std::nullopt, false, ""},
};

class DefaultLocation : public PlayerPrefsTest, public ::testing::WithParamInterface<Location> {};

INSTANTIATE_TEST_SUITE_P(Prefs, DefaultLocation, ::testing::ValuesIn(kLocations),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(DefaultLocation, IsCreatedAndHoldsTheStore) {
    const Location& where = GetParam();
    std::optional<std::string> xdg = where.xdgDataHome;
    // A value without a slash is placed under the test directory: "xdg" becomes an absolute path.
    // "relative/xdg" has a slash and is passed on unchanged, which makes it the relative path that
    // must be ignored.
    if (xdg && !xdg->empty() && xdg->find('/') == std::string::npos) xdg = (dir.path() / *xdg).string();
    const std::string home = (dir.path() / "home").string();
    // Both variables stay replaced until the test returns, since DefaultDirectory, DefaultPath and
    // OpenDefault are each called below and must see the same environment.
    ScopedEnv xdgEnv("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    ScopedEnv homeEnv("HOME", where.home ? home.c_str() : nullptr);

    LogCapture log;
    const fs::path directory = PlayerPrefs::DefaultDirectory();
    // With neither variable to go by, the directory is empty, an error is logged and OpenDefault
    // reports failure, leaving a store in memory.
    if (*where.expected == '\0') {
        EXPECT_TRUE(directory.empty());
        EXPECT_GT(log.ErrorCount(), 0);
        EXPECT_FALSE(PlayerPrefs::OpenDefault());
        EXPECT_FALSE(PlayerPrefs::Current().IsPersistent());
        return;
    }
    EXPECT_EQ(directory, dir.path() / where.expected);
    // Checked before OpenDefault, so asking for the directory must itself have created it.
    EXPECT_TRUE(fs::is_directory(directory));
    EXPECT_EQ(PlayerPrefs::DefaultPath(), directory / "prefs.sqlite3");

    ASSERT_TRUE(PlayerPrefs::OpenDefault());
    PlayerPrefs::SetInt("LevelNumber", 5);
    PlayerPrefs::Close();
    // The fallback 1 differs from the stored 5, so a store opened at some other place would fail
    // here.
    EXPECT_EQ(PreferenceStore(directory / "prefs.sqlite3").GetInt("LevelNumber", 1), 5);
}

}  // namespace
}  // namespace snowroll
