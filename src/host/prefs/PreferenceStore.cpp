/*
 * Reads and writes typed keys in one SQLite table, mostly through four statements prepared when
 * the store opens. Getters go through Find, which passes a row to a callback only if its stored
 * type matches; setters go through Write, which upserts. Writes and deletes end in Finish, which
 * turns the step's result into true or a logged false. Each run is wrapped in a Use that resets
 * the statement afterwards, so the next call can bind it again.
 */
#include <climits>
#include <cmath>
#include <utility>

#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/StoreDatabase.h"

namespace snowroll {
namespace {

namespace fs = std::filesystem;

// A statement prepared once and reused for every call.
class Statement {
public:
    // A failed prepare leaves stmt_ null. Users of the statement learn this from Use::Ready and
    // give up, so the cause is logged once, here.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            Log::Error("Preferences: cannot prepare \"{}\": {}", sql, sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// One run of a statement: binds, steps, and resets when it ends, so no read
// stays open and the next use starts clean. The bound texts are the caller's
// and must outlive the use, which they do as it never leaves the call.
class Use {
public:
    explicit Use(const Statement& statement) : stmt_(statement.get()) {}
    ~Use() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        // The texts were bound as SQLITE_STATIC, so the statement holds bare pointers into the
        // caller's memory; clearing drops them before that memory can go.
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    bool Ready() const { return stmt_ != nullptr; }
    void BindText(int index, std::string_view text) {
        // An empty view may carry a null pointer, which would bind NULL.
        sqlite3_bind_text64(stmt_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    // Parameter indexes start at 1 (?1 is the key, ?2 the value), while the result columns read
    // below start at 0.
    void BindInt(int index, int value) { sqlite3_bind_int(stmt_, index, value); }
    void BindReal(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

}  // namespace

struct PreferenceStore::Impl {
    // Preparing fails if the prefs table is missing, so the database must arrive with its schema
    // already made. The upsert replaces value and type together, so a key has one row whatever was
    // written before.
    explicit Impl(prefs::OpenedStore opened)
        : db(std::move(opened.db)),
          persistent(opened.persistent),
          select(db.get(), "SELECT value FROM prefs WHERE key = ?1"),
          upsert(
              db.get(),
              "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
          remove(db.get(), "DELETE FROM prefs WHERE key = ?1"),
          removeAll(db.get(), "DELETE FROM prefs") {}

    // Declared first so the statements are finalized before it closes.
    prefs::Database db;
    // Filled in by the PreferenceStore constructor, and only for a persistent store.
    fs::path file;
    bool persistent;
    Statement select, upsert, remove, removeAll;

    std::string Where() const { return persistent ? file.string() : std::string("memory"); }

    // Calls read(statement) when the key holds a value of the wanted SQLite type.
    template <typename Read>
    void Find(std::string_view key, int wantedType, Read&& read) const {
        Use use(select);
        if (!use.Ready()) return;
        use.BindText(1, key);
        const int rc = use.Step();
        // The key is the primary key, so one step is enough: a row means found, SQLITE_DONE means
        // missing. A type mismatch is passed over without a log line: after SetInt("a", 3),
        // GetFloat("a", 0.5f) finds an INTEGER and returns 0.5.
        if (rc == SQLITE_ROW) {
            if (wantedType == kAnyType || sqlite3_column_type(use.get(), 0) == wantedType) read(use.get());
        } else if (rc != SQLITE_DONE) {
            Log::Error("Preferences: cannot read \"{}\" from {}: {}", key, Where(), sqlite3_errmsg(db.get()));
        }
    }

    template <typename Bind>
    bool Write(std::string_view key, Bind&& bindValue) {
        Use use(upsert);
        if (!use.Ready()) return false;
        use.BindText(1, key);
        bindValue(use);
        return Finish(use, "save", key);
    }

    bool Finish(Use& use, const char* what, std::string_view key) {
        // These statements run outside an explicit transaction, so the step that returns
        // SQLITE_DONE has also committed the change.
        if (use.Step() == SQLITE_DONE) return true;
        Log::Error("Preferences: cannot {} \"{}\" in {}: {}", what, key, Where(), sqlite3_errmsg(db.get()));
        return false;
    }

    // SQLite numbers its column types from 1, so 0 cannot be mistaken for one of them.
    static constexpr int kAnyType = 0;
};

PreferenceStore::PreferenceStore(const fs::path& path) : impl_(std::make_unique<Impl>(prefs::OpenStoreDatabase(path))) {
    // When the open fell back to memory the path is dropped, so FilePath stays empty although a
    // file was asked for.
    if (impl_->persistent) impl_->file = path;
}

// Defined here because unique_ptr needs the complete Impl to delete it.
PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    // The callback runs only for a stored integer, so a missing key, another type or a failed read
    // leaves the default. A stored 3000000000 exceeds INT_MAX (2147483647) and leaves it too.
    impl_->Find(key, SQLITE_INTEGER, [&](sqlite3_stmt* stmt) {
        const sqlite3_int64 stored = sqlite3_column_int64(stmt, 0);
        // This store writes 32-bit values only; anything wider came from elsewhere and reads as missing.
        if (stored >= INT_MIN && stored <= INT_MAX) result = static_cast<int>(stored);
    });
    return result;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return impl_->Write(key, [&](Use& use) { use.BindInt(2, value); });
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    impl_->Find(key, SQLITE_FLOAT,
                [&](sqlite3_stmt* stmt) { result = static_cast<float>(sqlite3_column_double(stmt, 0)); });
    return result;
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL, which would erase the key.
    if (std::isnan(value)) {
        Log::Error("Preferences: refused to save NaN in \"{}\"; it keeps its value", key);
        return false;
    }
    // A float widens to double exactly, so GetFloat narrows it back to the same value. The column
    // keeps 2.0f as REAL, so GetInt on that key gives its default.
    return impl_->Write(key, [&](Use& use) { use.BindReal(2, value); });
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    impl_->Find(key, SQLITE_TEXT, [&](sqlite3_stmt* stmt) {
        // Text is read as bytes with an explicit length, which keeps embedded zero characters.
        // SQLite returns a null pointer for a zero-length blob, hence the fallback to "".
        const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    });
    return result;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return impl_->Write(key, [&](Use& use) { use.BindText(2, value); });
}

bool PreferenceStore::HasKey(std::string_view key) const {
    bool found = false;
    // True for a value of whatever type, even an integer too wide for GetInt to return. A failed
    // read counts as not found.
    impl_->Find(key, Impl::kAnyType, [&](sqlite3_stmt*) { found = true; });
    return found;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    Use use(impl_->remove);
    if (!use.Ready()) return false;
    use.BindText(1, key);
    // Deleting a missing key succeeds too: the statement matches no row and still ends in
    // SQLITE_DONE.
    return impl_->Finish(use, "delete", key);
}

bool PreferenceStore::DeleteAll() {
    Use use(impl_->removeAll);
    return use.Ready() && impl_->Finish(use, "delete", "every key");
}

std::vector<PrefEntry> PreferenceStore::Entries() const {
    std::vector<PrefEntry> entries;
    // Prepared for this call alone. It must be declared before the Use, so that the reset comes
    // before the statement is finalized.
    const Statement all(impl_->db.get(), "SELECT key, value FROM prefs ORDER BY key");
    Use use(all);
    if (!use.Ready()) return entries;
    int rc = SQLITE_ROW;
    while ((rc = use.Step()) == SQLITE_ROW) {
        sqlite3_stmt* stmt = use.get();
        const auto* key = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        // The 0 is a placeholder: each case below either replaces it or skips the row.
        PrefEntry entry{std::string(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0))), 0};
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 stored = sqlite3_column_int64(stmt, 1);
                // Inside the switch, continue belongs to the while loop, so it steps to the next
                // row without adding this entry.
                if (stored < INT_MIN || stored > INT_MAX) continue;  // unreadable through GetInt too
                entry.value = static_cast<int>(stored);
                break;
            }
            case SQLITE_FLOAT:
                entry.value = static_cast<float>(sqlite3_column_double(stmt, 1));
                break;
            case SQLITE_TEXT: {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
                entry.value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
                break;
            }
            default:
                continue;
        }
        entries.push_back(std::move(entry));
    }
    // The loop also ends on an error. The entries read up to then are still returned, so a list
    // can be partial when this line is logged.
    if (rc != SQLITE_DONE)
        Log::Error("Preferences: cannot list the keys of {}: {}", impl_->Where(), sqlite3_errmsg(impl_->db.get()));
    return entries;
}

bool PreferenceStore::IsPersistent() const { return impl_->persistent; }

const fs::path& PreferenceStore::FilePath() const { return impl_->file; }

}  // namespace snowroll
