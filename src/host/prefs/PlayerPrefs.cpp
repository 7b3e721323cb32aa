/*
 * Keeps one preference store for the whole process and passes reads and writes on to it. Open
 * replaces the store, and the first use without one falls back to memory. Reads go straight to the
 * store, while writes go through Reported, which tells the listeners before and after the change.
 * The store and the listeners are shared statics used without a lock, so calls must not overlap
 * across threads.
 */
#include "host/prefs/PlayerPrefs.h"

#include <cstdlib>
#include <map>
#include <system_error>

#include "host/core/Log.h"

namespace snowroll {
namespace {

namespace fs = std::filesystem;

// Built on the first call, so it also works during other static initialization. The pointer is
// null until a store is opened, and again after Close.
std::unique_ptr<PreferenceStore>& CurrentStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

struct WriteListeners {
    std::map<int, PlayerPrefs::WriteListener> listeners;
    int nextId = 1;
};

WriteListeners& Listeners() {
    static WriteListeners listeners;
    return listeners;
}

StoreWrite Change(StoreWrite::Kind kind, std::string_view key) {
    StoreWrite write;
    write.kind = kind;
    write.key = key;
    return write;
}

// Tells the listeners the change is starting, makes it, and tells how it ended.
template <typename Change>
void Reported(StoreWrite write, Change&& change) {
    // The setters return void, so without listeners the result of the change is dropped here.
    if (Listeners().listeners.empty()) {
        change();
        return;
    }
    // A listener may remove itself while it is told.
    auto tell = [&] {
        const auto copy = Listeners().listeners;
        for (const auto& [id, listener] : copy) listener(write);
    };
    tell();
    // Each round copies the listeners afresh: one removed during the first round still hears the
    // rest of that round but not the second.
    write.phase = change() ? StoreWrite::Phase::Saved : StoreWrite::Phase::Failed;
    tell();
}

// An empty variable counts as unset.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& path) {
    // The old store closes first, so the same file never has two connections here.
    CurrentStore().reset();
    CurrentStore() = std::make_unique<PreferenceStore>(path);
    // A store is in place either way; the result only says whether it outlasts this run.
    return CurrentStore()->IsPersistent();
}

bool PlayerPrefs::OpenDefault() {
    const fs::path path = DefaultPath();
    if (path.empty()) {
        Log::Error("Preferences: no place for saved files; keeping preferences in memory for this run");
        OpenInMemory();
        return false;
    }
    return Open(path);
}

void PlayerPrefs::OpenInMemory() { Open(fs::path(PreferenceStore::kInMemory)); }

void PlayerPrefs::Close() { CurrentStore().reset(); }

fs::path PlayerPrefs::DefaultDirectory() {
    fs::path base;
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG rules ask.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = NonEmptyEnv("HOME"))
        base = fs::path(home) / ".local" / "share";
    if (base.empty()) {
        Log::Error("Preferences: neither XDG_DATA_HOME nor HOME is set");
        return {};
    }
    // With HOME=/home/player and no XDG_DATA_HOME this is /home/player/.local/share/snowroll.
    // Asking for the path also creates the directory.
    const fs::path directory = base / "snowroll";
    std::error_code ec;
    fs::create_directories(directory, ec);
    // The error code is tested, not the return value, which is false as well when the directory
    // already exists.
    if (ec) {
        Log::Error("Preferences: cannot create {}: {}", directory.string(), ec.message());
        return {};
    }
    return directory;
}

fs::path PlayerPrefs::DefaultPath() {
    const fs::path directory = DefaultDirectory();
    // An empty directory stays empty; appending the name would give a relative path in the working
    // directory.
    return directory.empty() ? directory : directory / "prefs.sqlite3";
}

PreferenceStore& PlayerPrefs::Current() {
    // A reference to the shared slot, so the fallback store stays for later calls. The store
    // returned is valid only until the next Open or Close.
    auto& store = CurrentStore();
    if (!store) {
        Log::Info("Preferences: no store was opened; keeping preferences in memory");
        store = std::make_unique<PreferenceStore>(fs::path(PreferenceStore::kInMemory));
    }
    return *store;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) {
    StoreWrite write = Change(StoreWrite::Kind::Int, key);
    write.intValue = value;
    // Current() is looked up inside the lambda, after the listeners' first round, so the value
    // goes to the store that is open at that moment.
    Reported(write, [&] { return Current().SetInt(key, value); });
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Current().GetFloat(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    StoreWrite write = Change(StoreWrite::Kind::Float, key);
    write.floatValue = value;
    Reported(write, [&] { return Current().SetFloat(key, value); });
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    StoreWrite write = Change(StoreWrite::Kind::String, key);
    write.text = value;
    Reported(write, [&] { return Current().SetString(key, value); });
}
bool PlayerPrefs::HasKey(std::string_view key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) {
    Reported(Change(StoreWrite::Kind::Delete, key), [&] { return Current().DeleteKey(key); });
}
void PlayerPrefs::DeleteAll() {
    // The key is empty here, so a listener has to go by the kind.
    Reported(Change(StoreWrite::Kind::DeleteAll, {}), [] { return Current().DeleteAll(); });
}

int PlayerPrefs::AddWriteListener(WriteListener listener) {
    const int id = Listeners().nextId++;
    Listeners().listeners.emplace(id, std::move(listener));
    return id;
}

// An unknown id is ignored, and since ids count up, a stale one does not hit a newer listener.
void PlayerPrefs::RemoveWriteListener(int id) { Listeners().listeners.erase(id); }

}  // namespace snowroll
