#include "host/prefs/StoreDatabase.h"

#include <chrono>
#include <string>
#include <system_error>
#include <vector>

#include "host/core/Log.h"
#include "host/prefs/MoveAside.h"
#include "host/prefs/PlayerPrefs.h"

namespace snowroll::prefs {
namespace {

namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
// Another process writing a burst of keys holds the write lock again and
// again, each commit synced to the disk, so a waiting writer may be passed
// over for seconds on a busy disk: it waits this long before giving up.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kBusyRetryMs = 5;

// STRICT with ANY keeps each value's own type (INTEGER, REAL or TEXT) exactly
// as written, which is how a key remembers its type. Run inside the
// transaction that found the file empty.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

enum class Verdict { Healthy, Damaged, Unavailable };

struct Attempt {
    Database db;
    Verdict verdict = Verdict::Unavailable;
    std::string problem;
};

// Codes that say the bytes are not a store; anything else (locks, I/O, a full
// disk, permissions) is a condition of the moment and leaves the file alone.
Verdict VerdictFor(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged : Verdict::Unavailable;
}

Attempt Fail(Attempt attempt, Verdict verdict, std::string problem) {
    if (sqlite3* db = attempt.db.get(); db && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    attempt.verdict = verdict;
    attempt.problem = std::move(problem);
    return attempt;
}

Attempt FailWithCode(Attempt attempt, int code) {
    const Verdict verdict = VerdictFor(code);
    std::string problem = sqlite3_errmsg(attempt.db.get());
    return Fail(std::move(attempt), verdict, std::move(problem));
}

// Runs a statement without parameters and collects the first column of its rows.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows.emplace_back(text ? text : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The first findings of a check, on one log line.
std::string OneLine(const std::vector<std::string>& findings) {
    if (findings.empty()) return "no answer";
    std::string line = findings.front();
    for (char& c : line)
        if (c == '\n') c = ' ';
    if (findings.size() > 1) line += " (and " + std::to_string(findings.size() - 1) + " more)";
    return line;
}

// Whether the database is empty (a new file), holds our table, or holds
// something else.
enum class Layout { Empty, Ours, Foreign };

int ReadLayout(sqlite3* db, Layout& layout) {
    std::vector<std::string> objects, version, columns;
    int rc = Query(db, "SELECT name FROM sqlite_schema", objects);
    if (rc == SQLITE_OK) rc = Query(db, "PRAGMA user_version", version);
    if (rc == SQLITE_OK)
        rc = Query(db, "SELECT name || ' ' || type || ' ' || pk FROM pragma_table_info('prefs')", columns);
    if (rc != SQLITE_OK) return rc;
    if (objects.empty() && version == std::vector<std::string>{"0"}) {
        layout = Layout::Empty;
        return SQLITE_OK;
    }
    const bool ours = version == std::vector<std::string>{std::to_string(kSchemaVersion)} &&
                      columns == std::vector<std::string>{"key TEXT 1", "value ANY 0"};
    layout = ours ? Layout::Ours : Layout::Foreign;
    return SQLITE_OK;
}

// Turns the store to its write-ahead log. The switch needs the file to itself
// for a moment, and SQLite does not wait for that on its own when another
// connection is reading or writing, so a busy file is tried again for up to
// the busy timeout.
int UseWriteAheadLog(sqlite3* db) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        std::vector<std::string> ignored;
        const int code = Query(db, "PRAGMA journal_mode = WAL", ignored);
        if ((code & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= deadline) return code;
        sqlite3_sleep(kBusyRetryMs);
    }
}

// Opens the file and checks it before writing anything to it, so a damaged
// file is moved aside exactly as it was found.
Attempt TryOpen(const fs::path& path) {
    Attempt attempt;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    attempt.db.reset(raw);
    if (rc != SQLITE_OK) return FailWithCode(std::move(attempt), rc);
    sqlite3* db = attempt.db.get();
    sqlite3_extended_result_codes(db, 1);
    // Another process may hold the store for a moment (opening it, or
    // writing): every statement waits for it up to this long.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing the last connection folds the log into the file; a file that
    // fails its checks must leave untouched.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // A store already made is checked in a read transaction, which a second
    // process writing through the log never holds up. Only a new file takes
    // the write lock, and its checks and the schema creation are then one
    // transaction: a second process starting on the same new file waits, then
    // finds the store made. Taking the write lock writes nothing to the file.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    Layout layout = Layout::Foreign;
    for (const char* begin : {"BEGIN", "BEGIN IMMEDIATE"}) {
        if (const int code = sqlite3_exec(db, begin, nullptr, nullptr, nullptr); code != SQLITE_OK)
            return FailWithCode(std::move(attempt), code);

        std::vector<std::string> check;
        if (const int code = Query(db, "PRAGMA quick_check", check); code != SQLITE_OK)
            return FailWithCode(std::move(attempt), code);
        if (check != std::vector<std::string>{"ok"})
            return Fail(std::move(attempt), Verdict::Damaged, "integrity check: " + OneLine(check));

        if (const int code = ReadLayout(db, layout); code != SQLITE_OK) return FailWithCode(std::move(attempt), code);
        if (layout == Layout::Foreign) return Fail(std::move(attempt), Verdict::Damaged, "not a preference store");
        if (layout == Layout::Ours) break;
        if (readOnly) return Fail(std::move(attempt), Verdict::Unavailable, "the file is read-only");
        if (std::string_view(begin) == "BEGIN IMMEDIATE") {
            if (sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
                return Fail(std::move(attempt), Verdict::Unavailable, sqlite3_errmsg(db));
            break;
        }
        // Empty: look again under the write lock, as another process may be making it now.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (const int code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); code != SQLITE_OK)
        return FailWithCode(std::move(attempt), code);
    if (readOnly) return Fail(std::move(attempt), Verdict::Unavailable, "the file is read-only");

    // Each write is its own transaction, committed to the log and synced
    // before it returns.
    if (const int code = UseWriteAheadLog(db); code != SQLITE_OK) return FailWithCode(std::move(attempt), code);
    std::vector<std::string> ignored;
    if (const int code = Query(db, "PRAGMA synchronous = FULL", ignored); code != SQLITE_OK)
        return FailWithCode(std::move(attempt), code);

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    attempt.verdict = Verdict::Healthy;
    return attempt;
}

OpenedStore OpenInMemory() {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    sqlite3_extended_result_codes(raw, 1);
    // An in-memory database only fails to take its table when memory is gone,
    // and then every later call reports its own error.
    if (sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::Error("Preferences: cannot set up the in-memory store: {}", sqlite3_errmsg(raw));
    return {std::move(db), false};
}

OpenedStore InMemoryAfter(const fs::path& path, const std::string& problem) {
    Log::Error("Preferences: cannot use {} ({}); keeping preferences in memory for this run", path.string(), problem);
    return OpenInMemory();
}

}  // namespace

OpenedStore OpenStoreDatabase(const fs::path& path) {
    if (path == fs::path(PreferenceStore::kInMemory)) return OpenInMemory();

    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return InMemoryAfter(path, "cannot create its directory: " + ec.message());
    const fs::file_type type = fs::symlink_status(path, ec).type();
    const bool existed = type != fs::file_type::not_found;
    if (existed && type != fs::file_type::regular && type != fs::file_type::symlink)
        return InMemoryAfter(path, "not a regular file");

    Attempt first = TryOpen(path);
    if (first.verdict == Verdict::Healthy) return {std::move(first.db), true};
    if (first.verdict == Verdict::Unavailable || !existed) return InMemoryAfter(path, first.problem);

    // Damaged: keep the file under a new name and start afresh in its place.
    first.db.reset();
    std::string moveError;
    const auto moved = MoveAside(path, moveError);
    if (!moved) return InMemoryAfter(path, first.problem + "; moving it aside failed: " + moveError);
    Log::Error("Preferences: {} is damaged ({}); kept it as {} and started an empty store", path.string(),
               first.problem, moved->string());

    Attempt fresh = TryOpen(path);
    if (fresh.verdict == Verdict::Healthy) return {std::move(fresh.db), true};
    return InMemoryAfter(path, "a new store cannot start there: " + fresh.problem);
}

}  // namespace snowroll::prefs
