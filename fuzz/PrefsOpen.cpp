// A preference store file of any content opened, read, written and reopened:
// what cannot be read as a store is moved aside and an empty store starts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (snowroll::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("snowroll-fuzz-prefs-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        snowroll::PreferenceStore store(file);
        (void)store.GetInt("LevelNumber", 1);
        (void)store.GetFloat("Volume", 1);
        (void)store.GetString("Name");
        store.SetInt("LevelNumber", store.GetInt("LevelNumber", 1) + 1);
        store.SetString("Name", "fuzz");
    }
    {
        snowroll::PreferenceStore reopened(file);
        (void)reopened.GetInt("LevelNumber");
    }
    std::filesystem::remove_all(folder);
    return 0;
}
