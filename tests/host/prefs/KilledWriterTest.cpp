#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsTestSupport.h"

namespace snowroll {
namespace {

std::string CountKey(int round, int i) { return "Count" + std::to_string(round) + "_" + std::to_string(i); }
std::string NameKey(int i) { return "Name" + std::to_string(i % 50); }
// Long and growing, so the log fills and folds into the file while the writer runs.
std::string NameValue(int i) { return std::string(200 + i % 300, 'n') + std::to_string(i); }

// The writer: after each iteration is written it tells the parent its number.
// Killed at any point, at most the iteration after the last one told is partly
// written.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int round, int ackFd) {
    PreferenceStore store(file);
    for (int i = 0;; ++i) {
        store.SetInt(CountKey(round, i), i);
        store.SetString(NameKey(i), NameValue(i));
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
    }
}

// Reads acknowledgements until `killAfter` have come, kills the writer, and
// keeps every acknowledgement that was already on its way.
std::vector<int> KillAfter(pid_t writer, int ackFd, size_t killAfter) {
    std::vector<int> acks;
    std::string pending;
    bool killed = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(ackFd, buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        while (pending.size() >= sizeof(int)) {
            int i;
            pending.copy(reinterpret_cast<char*>(&i), sizeof i);
            pending.erase(0, sizeof i);
            acks.push_back(i);
        }
        if (!killed && acks.size() >= killAfter) {
            kill(writer, SIGKILL);
            killed = true;
        }
    }
    return acks;
}

TEST(KilledWriter, EveryAcknowledgedWriteSurvivesAndTheFileStaysSound) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    const size_t killAfter[] = {700, 1300, 450};
    std::vector<std::vector<int>> acked;

    // Each round's writer starts on the file the previous one was killed over.
    for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            close(fds[0]);
            WriteUntilKilled(file, round, fds[1]);
        }
        close(fds[1]);
        acked.push_back(KillAfter(writer, fds[0], killAfter[round]));
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
        ASSERT_GE(acked.back().size(), killAfter[round]);
        EXPECT_EQ(test::QuickCheck(file), std::vector<std::string>{"ok"}) << "after round " << round;
    }

    PreferenceStore store(file);
    ASSERT_TRUE(store.IsPersistent());
    for (int round = 0; round < static_cast<int>(acked.size()); ++round) {
        int lost = 0;
        for (const int i : acked[round]) lost += store.GetInt(CountKey(round, i), -1) != i;
        EXPECT_EQ(lost, 0) << "acknowledged writes lost in round " << round;
    }
    // The last round's last 49 names were each acknowledged and never written
    // again: the iteration after the last acknowledged one may already have
    // overwritten the 50th, which shares its key.
    const std::vector<int>& last = acked.back();
    for (size_t k = last.size() - 49; k < last.size(); ++k)
        EXPECT_TRUE(store.GetString(NameKey(last[k])) == NameValue(last[k])) << "name of write " << last[k];
    EXPECT_EQ(test::QuickCheck(file), std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace snowroll
