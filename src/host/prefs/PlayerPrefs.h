#pragma once
// The preference store: every saved key of the game, a persistent map from
// string keys to 32-bit integers, 32-bit floats or strings.
//
// A store lives in one file (SQLite inside) or in memory. Every write is
// committed before it returns, so a crash or a kill never loses a write that
// came back. A file that cannot be read as a store is moved aside under a new
// name (never overwritten, never deleted) and an empty store starts in its
// place; if even that fails the store keeps its keys in memory. Both are errors
// in the log, and the game goes on. Several processes may share one file: a
// new file is set up by whichever comes first, and a file another process is
// using is waited for, up to two seconds for each open or write, before that
// open or write fails with an error.
//
// Each key holds one type, the one of its last write. Reading a key with a
// getter of another type gives the caller's default, as reading a missing key
// does: an int never reads as a float or a string, so a key's meaning cannot
// silently change.
//
// Main thread only, like the rest of the game.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace snowroll {

// One saved key and its value, in the type of its last write.
struct PrefEntry {
    std::string key;
    std::variant<int, float, std::string> value;
    bool operator==(const PrefEntry&) const = default;
};

class PreferenceStore {
public:
    static constexpr std::string_view kInMemory = ":memory:";

    // Opens the store at the path (its directory is created), or in memory
    // when the path is kInMemory.
    explicit PreferenceStore(const std::filesystem::path& path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The writes return true once the change is committed, false when it
    // failed (and was logged).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // NaN cannot be stored: it is refused with an error and the key keeps its value.
    bool SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Every key, in byte order of the keys (replays and state checks).
    std::vector<PrefEntry> Entries() const;

    // False when the keys live in memory only: asked for, or the file could not
    // be opened or replaced.
    bool IsPersistent() const;
    // The file the keys live in; empty in memory.
    const std::filesystem::path& FilePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One change made through PlayerPrefs, as its listeners hear it.
struct StoreWrite {
    enum class Kind { Int, Float, String, Delete, DeleteAll };
    enum class Phase { Writing, Saved, Failed };
    Kind kind = Kind::Int;
    Phase phase = Phase::Writing;
    std::string_view key;
    int intValue = 0;
    float floatValue = 0;
    std::string_view text;
};

// The process-wide current store, through which the game reads and writes its
// keys: PlayerPrefs::GetInt("LevelNumber", 1). The application opens it at
// start-up; if nothing opened one, the first use opens an in-memory store and
// says so in the log.
class PlayerPrefs {
public:
    // Replaces the current store. True when the keys will be kept in the file.
    static bool Open(const std::filesystem::path& path);
    static bool OpenDefault();
    static void OpenInMemory();
    static void Close();

    // Where the game keeps its saved files: $XDG_DATA_HOME/snowroll, else
    // ~/.local/share/snowroll. Created when missing; empty (with an error in the
    // log) when no home can be found or the directory cannot be made.
    static std::filesystem::path DefaultDirectory();
    static std::filesystem::path DefaultPath();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    static PreferenceStore& Current();

    // Each change is told to the listeners twice: as it starts (Writing) and
    // once the store has committed it (Saved) or given up (Failed). A change
    // told Saved survives a crash or a kill that comes after.
    using WriteListener = std::function<void(const StoreWrite&)>;
    static int AddWriteListener(WriteListener listener);
    static void RemoveWriteListener(int id);
};

}  // namespace snowroll
