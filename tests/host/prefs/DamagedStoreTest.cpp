/*
 * Puts unusable content where a store belongs, opens a PreferenceStore on it and checks what
 * becomes of the file and the keys. Content that cannot serve as a store must be renamed within
 * its directory to a name holding ".corrupt-", bytes unchanged, while an empty persistent store
 * takes over the path. A directory, a read-only file or a blocked parent must stay in place
 * instead, with keys held in memory. Original bytes are recorded before the store opens, because
 * opening is what moves the file; the moved file is then found by listing the directory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsTestSupport.h"
#include "support/CaseName.h"

namespace snowroll {
namespace {

namespace fs = std::filesystem;
using test::Entries;
using test::PrintTo;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A store with enough keys to span several pages, closed cleanly.
void WriteHealthyStore(const fs::path& file) {
    // 300 values of 100 bytes come to 30,000 bytes, over seven 4096-byte pages before keys are
    // counted. The store is destroyed on return, so callers can then read and overwrite the file
    // as plain bytes.
    PreferenceStore store(file);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
}

// One way to spoil a store. The name becomes part of the test's name, so it must be unique and
// hold only characters GoogleTest accepts there; make must leave a file at the path it is given.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const Damage kDamages[] = {
    {"NotSqlite", [](const fs::path& f) { WriteBytes(f, "LevelNumber=12\nGold=500\n"); }},
    {"GarbledPages",
     [](const fs::path& f) {
         WriteHealthyStore(f);
         std::string bytes = ReadBytes(f);
         // The loop below writes up to byte 16383, so a shorter file would be indexed past its
         // end.
         ASSERT_GT(bytes.size(), 4u * 4096);
         // Overwrites bytes 8192 to 16383 and leaves the SQLite header at the front intact, so the
         // file still looks like a database. The cast keeps the low byte of each product: i = 8192
         // gives 0x5a, i = 8193 gives 0x5a ^ 7 = 0x5d.
         for (size_t i = 2 * 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(0x5a ^ (i * 7));
         WriteBytes(f, bytes);
     }},
    {"TruncatedToHalf",
     [](const fs::path& f) {
         WriteHealthyStore(f);
         const std::string bytes = ReadBytes(f);
         // The header survives in the first half, so the file still announces itself as SQLite,
         // but pages it counts are gone.
         WriteBytes(f, bytes.substr(0, bytes.size() / 2));
     }},
    // Still readable, but the integrity check objects.
    {"WrongFreelistCount",
     [](const fs::path& f) {
         WriteHealthyStore(f);
         std::string bytes = ReadBytes(f);
         // The SQLite header keeps its big-endian count of free pages in bytes 36 to 39. Setting
         // the lowest byte to 5 makes that count disagree with the file while the table's own
         // pages stay as written.
         bytes[39] = 5;
         WriteBytes(f, bytes);
     }},
    {"ForeignDatabase",
     [](const fs::path& f) { test::SqliteRows(f, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"OurTableWithAnotherShape",
     [](const fs::path& f) {
         // The table name and version number match a real store, but the columns have other types
         // and no primary key, so name and version alone must not be enough to accept a file.
         test::SqliteRows(f, "CREATE TABLE prefs (key TEXT, value TEXT); PRAGMA user_version = 1");
     }},
};

class DamagedStore : public ::testing::TestWithParam<Damage> {
protected:
    TempDir dir;
    // Initialised from dir, so it has to be declared after it.
    fs::path file = dir / "prefs.sqlite3";
};

INSTANTIATE_TEST_SUITE_P(Prefs, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.name); });

// Finds the moved main file and returns an empty path when there is none. Its -wal and -shm
// companions share the name and are skipped. A second match records a failure without stopping,
// since a fatal assertion cannot be used in a function that returns a value.
fs::path OnlyMovedFile(const fs::path& directory) {
    fs::path moved;
    for (const auto& name : Entries(directory))
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            EXPECT_TRUE(moved.empty()) << "more than one moved file: " << name;
            moved = directory / name;
        }
    return moved;
}

TEST_P(DamagedStore, IsMovedAsideUntouchedAndAnEmptyStoreStarts) {
    GetParam().make(file);
    const std::string original = ReadBytes(file);

    // Capturing starts after the damage is made, so errors found below come from opening the
    // damaged file.
    LogCapture log;
    {
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.ContainsError(file.string()));
        // Several of the damaged files were built with key1 in them. Its absence shows that the
        // new store starts empty rather than with salvaged keys.
        EXPECT_FALSE(store.HasKey("key1"));
        store.SetInt("LevelNumber", 4);
    }

    const fs::path moved = OnlyMovedFile(dir.path());
    ASSERT_FALSE(moved.empty()) << "nothing was moved aside";
    EXPECT_TRUE(log.ContainsError(moved.filename().string()));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
    EXPECT_TRUE(ReadBytes(moved) == original) << "the moved file differs from the damaged one";
    // Reads 4 only if the replacement store really wrote to disk; a lost write would give the
    // default 1.
    EXPECT_EQ(PreferenceStore(file).GetInt("LevelNumber", 1), 4);
    EXPECT_EQ(test::QuickCheck(file), std::vector<std::string>{"ok"});
}

TEST(DamagedStoreTwice, TheSecondMoveNeverReplacesTheFirst) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    WriteBytes(file, "first damaged store");
    // The braces matter: with parentheses this would declare a variable called file. The temporary
    // store closes at the end of the statement, so the path can be overwritten next.
    PreferenceStore{file};
    WriteBytes(file, "second damaged store");
    PreferenceStore{file};

    std::vector<std::string> moved;
    for (const auto& name : Entries(dir.path()))
        if (name.find(".corrupt-") != std::string::npos) moved.push_back(ReadBytes(dir.path() / name));
    // Sorting makes the comparison independent of directory order and of the names chosen for the
    // moves.
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, (std::vector<std::string>{"first damaged store", "second damaged store"}));
}

TEST(DamagedStoreTwice, ANameTakenByAnyOfTheThreeFilesIsSkipped) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    WriteBytes(file, "first damaged store");
    PreferenceStore{file};
    const fs::path firstMove = OnlyMovedFile(dir.path());
    ASSERT_FALSE(firstMove.empty());
    // Leave only a log under the first name, as if the main file had been taken away.
    fs::rename(firstMove, fs::path(firstMove.string() + "-wal"));

    WriteBytes(file, "second damaged store");
    PreferenceStore{file};
    EXPECT_EQ(ReadBytes(firstMove.string() + "-wal"), "first damaged store");
    // The log planted under the first name contains "-wal" and is passed over here, so the second
    // move is the one match expected.
    const fs::path secondMove = OnlyMovedFile(dir.path());
    ASSERT_FALSE(secondMove.empty());
    EXPECT_NE(secondMove, firstMove);
    EXPECT_EQ(ReadBytes(secondMove), "second damaged store");
}

// The shared-memory file is an index SQLite rebuilds whenever it looks at the
// log, so only its move is checked, not its bytes.
TEST(DamagedStoreLog, ItsLogAndSharedMemoryFilesMoveWithIt) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    WriteBytes(file, "not a store");
    WriteBytes(dir / "prefs.sqlite3-wal", "stale log");
    WriteBytes(dir / "prefs.sqlite3-shm", "stale index");

    PreferenceStore store(file);
    // The new store stays open during the checks. Any log of its own belongs to the original name,
    // so it cannot be mistaken for the stale one under the moved name.
    store.SetInt("Gold", 10);
    const fs::path moved = OnlyMovedFile(dir.path());
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(ReadBytes(moved.string() + "-wal"), "stale log");
    EXPECT_TRUE(fs::exists(moved.string() + "-shm"));
    EXPECT_EQ(store.GetInt("Gold"), 10);
}

// A writer that died leaves committed pages in the log. Looking at a damaged
// file must not fold them into it: the moved file and its log stay as found.
TEST(DamagedStoreLog, APendingLogIsNotFoldedIntoTheDamagedFile) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // 300 rows of 100-digit values fill more than four pages. The checkpoint copies them into
        // the file and empties the log, so the last insert, 'zz', is the one commit left in the
        // log alone.
        const int rc = sqlite3_exec(db,
                                    "PRAGMA journal_mode = WAL;"
                                    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
                                    "WITHOUT ROWID;"
                                    "PRAGMA user_version = 1;"
                                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
                                    "INSERT INTO prefs SELECT 'key' || i, printf('%0100d', i) FROM n;"
                                    "PRAGMA wal_checkpoint(TRUNCATE);"
                                    "INSERT INTO prefs VALUES ('zz', 1);",
                                    nullptr, nullptr, nullptr);
        _exit(rc == SQLITE_OK ? 0 : 1);  // without closing, as a crash would
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto log = fs::path(file.string() + "-wal");
    ASSERT_GT(fs::file_size(log), 0u);
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 4u * 4096);
    // Damages the third 4096-byte block only, after the writer has died, so the log still holds a
    // valid commit for a file that is now broken.
    for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0x5a ^ (i * 7));
    WriteBytes(file, bytes);
    const std::string logBytes = ReadBytes(log);

    PreferenceStore{file};
    const fs::path moved = OnlyMovedFile(dir.path());
    ASSERT_FALSE(moved.empty());
    EXPECT_TRUE(ReadBytes(moved) == bytes) << "the damaged file was changed before it was moved";
    EXPECT_TRUE(ReadBytes(moved.string() + "-wal") == logBytes) << "its log was changed before it was moved";
}

TEST(UnusableStore, ADirectoryInTheWayLeavesTheKeysInMemory) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite3";
    fs::create_directory(path);
    // A file inside lets the test see that the directory's contents survive.
    WriteBytes(path / "inside", "kept");

    LogCapture log;
    PreferenceStore store(path);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.FilePath().empty());
    EXPECT_TRUE(log.ContainsError(path.string()));
    store.SetInt("LevelNumber", 3);
    EXPECT_EQ(store.GetInt("LevelNumber", 1), 3);
    EXPECT_EQ(ReadBytes(path / "inside"), "kept");
    // The single entry shows that the directory was not renamed and nothing was created beside it.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"prefs.sqlite3"});
}

// A store this process may read but not write is a condition of the moment,
// not damage: its keys stay in memory for the run and the file stays where it
// is, as it was, though the directory would let it be moved aside.
TEST(UnusableStore, AReadOnlyFileIsLeftInPlaceAndTheKeysStayInMemory) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    PreferenceStore{file}.SetInt("LevelNumber", 7);
    const std::string before = ReadBytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The child may run as another user, who needs access to the directory to reach the file at
    // all.
    fs::permissions(dir.path(), fs::perms::all);

    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // Root may write any file; the reader runs as a user who may not.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
        // Failures recorded in a forked child do not reach the parent's test run, so the verdict
        // travels in the exit code: 0 for as expected, 1 for a wrong result, 3 when root could not
        // be given up.
        LogCapture log;
        PreferenceStore store(file);
        store.SetInt("LevelNumber", 8);
        const bool inMemory =
            !store.IsPersistent() && log.ContainsError(file.string()) && store.GetInt("LevelNumber", 1) == 8;
        _exit(inMemory ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << (WEXITSTATUS(status) == 3 ? "the reader could not give up root"
                                     : "the reader should keep its keys in memory, with an error naming the file");
    for (const auto& name : Entries(dir.path()))
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "moved aside: " << name;
    EXPECT_TRUE(ReadBytes(file) == before) << "the read-only file was changed";
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    // 7 is the value from before the child ran; 8 would mean its write had reached the file.
    EXPECT_EQ(PreferenceStore(file).GetInt("LevelNumber", 1), 7);
}

TEST(UnusableStore, AFileWhereItsDirectoryShouldBeLeavesTheKeysInMemory) {
    TempDir dir;
    WriteBytes(dir / "snowroll", "a file, not a directory");
    LogCapture log;
    PreferenceStore store(dir / "snowroll" / "prefs.sqlite3");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.ContainsError("snowroll"));
    EXPECT_EQ(ReadBytes(dir / "snowroll"), "a file, not a directory");
}

}  // namespace
}  // namespace snowroll
