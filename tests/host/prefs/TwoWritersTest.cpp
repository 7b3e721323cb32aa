#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsTestSupport.h"

namespace snowroll {
namespace {

constexpr int kKeysEach = 40;
constexpr int kRounds = 25;

std::string KeyOf(char writer, int i) { return std::string(1, writer) + std::to_string(i); }

// A writer opens the store once the start pipe closes, so both open at the same
// moment. Exit 3: the store fell back to memory; 0: every key written.
[[noreturn]] void OpenAndWrite(const std::filesystem::path& file, char writer, int startFd) {
    char ignored;
    while (read(startFd, &ignored, 1) > 0) {
    }
    // Whatever goes wrong in here shows in the test's output.
    Log::SetConsoleEnabled(true);
    int code = 0;
    {
        PreferenceStore store(file);
        if (!store.IsPersistent()) code = 3;
        for (int i = 0; i < kKeysEach; ++i) store.SetInt(KeyOf(writer, i), i);
    }
    _exit(code);
}

// Two processes starting on the same new file: neither takes the other's
// schema creation for a broken store, and every write of both is kept.
TEST(TwoWriters, BothStartingOnANewFileKeepEveryWrite) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        test::TempDir dir;
        const auto file = dir / "prefs.sqlite3";
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        pid_t writers[2];
        for (int w = 0; w < 2; ++w) {
            writers[w] = fork();
            ASSERT_GE(writers[w], 0);
            if (writers[w] == 0) {
                close(start[1]);
                OpenAndWrite(file, static_cast<char>('A' + w), start[0]);
            }
        }
        close(start[0]);
        close(start[1]);
        for (const pid_t writer : writers) {
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer ended with " << status;
        }

        PreferenceStore store(file);
        int lost = 0;
        for (const char writer : {'A', 'B'})
            for (int i = 0; i < kKeysEach; ++i) lost += store.GetInt(KeyOf(writer, i), -1) != i;
        EXPECT_EQ(lost, 0);
        for (const auto& name : test::Entries(dir.path()))
            EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "moved aside: " << name;
        if (HasFailure()) return;
    }
}

// Another connection holding the write lock of a new file, as a second
// process setting it up would.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~LockHolder() { sqlite3_close(db_); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Locked() const { return locked_; }
    void Release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

TEST(BusyStore, AFileHeldForAMomentIsWaitedFor) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    LockHolder holder(file);
    ASSERT_TRUE(holder.Locked());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.Release();
    });
    LogCapture log;
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("LevelNumber", 2);
    }
    release.join();
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(PreferenceStore(file).GetInt("LevelNumber"), 2);
}

// A writer saving key after key holds the write lock again and again; a
// store opening beside it neither needs that lock to check a store already
// made nor gives up on its own first write while the burst lasts.
TEST(BusyStore, AStoreOpensAndWritesBesideAWriterThatNeverPauses) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    PreferenceStore(file).SetInt("LevelNumber", 1);
    std::atomic<bool> writing = false;
    std::thread burst([&] {
        PreferenceStore writer(file);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
            writer.SetInt("Burst", i);
            writing = true;
        }
    });
    while (!writing) std::this_thread::yield();
    LogCapture log;
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("LevelNumber", 2);
    }
    burst.join();
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(PreferenceStore(file).GetInt("LevelNumber"), 2);
}

// Past the wait the store gives up, with an error naming the file, and the
// file stays where it is for the process that holds it.
TEST(BusyStore, AFileHeldPastTheWaitIsAnErrorAndStaysInPlace) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    LockHolder holder(file);
    ASSERT_TRUE(holder.Locked());
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.ContainsError(file.string()));
    holder.Release();
    for (const auto& name : test::Entries(dir.path()))
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "moved aside: " << name;
}

}  // namespace
}  // namespace snowroll
