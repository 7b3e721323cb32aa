/*
 * Checks that each event sent through Analytics or AdsManager reaches an EventCapture and, when an
 * event directory is known, is appended to events.log as one JSON object per line. The directory
 * and the store are process-wide state, so the fixture starts with an in-memory store and undoes
 * any directory override at the end. Tests pick the directory explicitly or through the file the
 * store was opened from, then read the log back as plain lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/analytics/Analytics.h"
#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"
#include "services/AdsManager.h"

namespace snowroll {
namespace {

namespace fs = std::filesystem;

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::OpenInMemory();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("snowroll-analytics-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        // The override set by SetEventDirectory outlives a test. Without this reset, the test that
        // expects the path to follow the store would see an earlier test's directory.
        Analytics::UseStoreDirectory();
        fs::remove_all(dir);
    }

    // A log that does not exist gives an empty list, since getline fails at once on an unopened
    // stream.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir / "events.log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path dir;
};

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesAndToldToListeners) {
    Analytics::SetEventDirectory(dir);
    EventCapture capture;
    AdsManager::AddEvent("LevelStart_12");
    AdsManager::AddEvent("odd \"name\"\n");
    EXPECT_EQ(capture.Events(), (std::vector<std::string>{"LevelStart_12", "odd \"name\"\n"}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{R"({"kind":"event","name":"LevelStart_12"})",
                                                    R"({"kind":"event","name":"odd \"name\"\n"})"}));
}

// Listeners get the name as sent; the log keeps a valid line with U+FFFD for each stray byte.
TEST_F(AnalyticsTest, ANameThatIsNotUtf8IsLoggedWithReplacementCharacters) {
    Analytics::SetEventDirectory(dir);
    EventCapture capture;
    // 0xff can never occur in UTF-8, and 0xc3 opens a two-byte letter that never gets its second
    // byte. That makes two replacements, each written as ef bf bd.
    EXPECT_NO_THROW(Analytics::DesignEvent("LevelStart_\xff\xc3"));
    EXPECT_EQ(capture.Events(), std::vector<std::string>{"LevelStart_\xff\xc3"});
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"{\"kind\":\"event\",\"name\":\"LevelStart_\xef\xbf\xbd\xef\xbf\xbd\"}"});
}

TEST_F(AnalyticsTest, TheEventLogSitsNextToTheStoresFile) {
    ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.db"));
    EXPECT_EQ(Analytics::EventLogPath(), dir / "events.log");
    AdsManager::AddEvent("LevelStart_1");
    AdsManager::AddEvent("LevelFailed_1");
    EXPECT_EQ(LogLines().size(), 2u);
    // The store moves off prefs.db before TearDown deletes the directory that holds it.
    PlayerPrefs::OpenInMemory();
}

TEST_F(AnalyticsTest, AnInMemoryStoreWritesNoEventLog) {
    EXPECT_TRUE(Analytics::EventLogPath().empty());
    EventCapture capture;
    AdsManager::AddEvent("LevelFailed_1");
    EXPECT_TRUE(capture.Contains("LevelFailed_1"));
}

TEST_F(AnalyticsTest, AnUnwritableLogIsOneErrorAndEventsStillFlow) {
    fs::create_directories(dir);
    // A regular file takes the place of the directory, so no log can be created beneath it,
    // whatever rights the user running the test has.
    std::ofstream(dir / "blocker") << "a file where a directory should be";
    Analytics::SetEventDirectory(dir / "blocker");
    LogCapture log;
    EventCapture capture;
    AdsManager::AddEvent("LevelStart_1");
    AdsManager::AddEvent("LevelComplete_1");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(capture.Events().size(), 2u);
}

}  // namespace
}  // namespace snowroll
