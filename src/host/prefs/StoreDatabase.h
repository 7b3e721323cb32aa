#pragma once
// Inside the preference store: opening its SQLite database, healthy or replaced.
#include <sqlite3.h>

#include <filesystem>
#include <memory>

namespace snowroll::prefs {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct OpenedStore {
    Database db;
    bool persistent = false;
};

// Opens the store's database at the path, or in memory for ":memory:". A
// damaged file is moved aside and an empty store starts in its place; a file
// that cannot be used at all leaves the keys in memory. Always returns a
// usable database; every problem is an error in the log naming the file.
OpenedStore OpenStoreDatabase(const std::filesystem::path& path);

}  // namespace snowroll::prefs
