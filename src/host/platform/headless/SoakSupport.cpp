/*
 * Support for commands that run the game as child processes: repeatable random numbers, level
 * counts, work folders, the children's environment and reading back their output. SoakRandom's
 * sequence depends only on its seed and stream. PrepareChildEnvironment changes this process's own
 * environment, which children inherit, so it must run before they start. StoreErrors collects
 * error lines while it lives and keeps the log console off meanwhile.
 */
#include "host/platform/headless/SoakSupport.h"

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <fmt/format.h>

#include "host/core/Log.h"
#include "host/scene/AssetPath.h"
#include "host/scene/SceneManager.h"

namespace snowroll {

namespace fs = std::filesystem;

// The seed takes the high 32 bits and the stream the low ones, so every pair starts from a
// different state; seed 1 with stream 2 is 0x100000002 before the xor.
SoakRandom::SoakRandom(uint32_t seed, uint32_t stream)
    : state_((static_cast<uint64_t>(seed) << 32 | stream) ^ 0x9E3779B97F4A7C15ull) {}

uint64_t SoakRandom::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// An empty range gives 0 instead of dividing by zero. The cast keeps 32 bits, so n should not
// exceed 2^32.
uint32_t SoakRandom::Below(uint64_t n) { return n == 0 ? 0 : static_cast<uint32_t>(Next() % n); }

double SoakRandom::Uniform(double low, double high) {
    // The top 53 bits fit a double exactly and give a fraction from 0 to just under 1; a fraction
    // of 0.5 between 30 and 75 gives 52.5.
    return low + (high - low) * static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53);
}

int SoakArgumentError(const std::string& message) {
    std::fprintf(stderr, "snowroll: %s\n", message.c_str());
    return 2;
}

std::string ThisExecutable() {
    std::error_code ec;
    // The link exists on Linux; where it cannot be read the caller gets an empty string.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// Counts up from Level1 to the first gap: with Level1, Level2 and Level4 present the answer is 2.
int LevelScenes() {
    int n = 0;
    while (SceneManager::SceneExists("Level" + std::to_string(n + 1))) ++n;
    return n;
}

// Returns the last index of the "Levels" array, so 31 entries give 30. It is 0 when the scene
// cannot be parsed or holds no such list.
int LastListedLevel() {
    std::ifstream in(SceneManager::SceneFilePath("GamePlay"));
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded()) return 0;
    int last = 0;
    // The list sits in the match controller's fields, wherever that is in the tree.
    auto find = [&](const nlohmann::json& node, auto&& self) -> void {
        if (node.is_object()) {
            if (auto it = node.find("Levels"); it != node.end() && it->is_array())
                last = static_cast<int>(it->size()) - 1;
            for (const auto& [key, child] : node.items()) self(child, self);
        } else if (node.is_array()) {
            for (const auto& child : node) self(child, self);
        }
    };
    find(scene, find);
    return last;
}

fs::path FreshWorkDir(const std::string& stem) {
    const fs::path dir = fs::temp_directory_path() / fmt::format("snowroll-{}-{}", stem, getpid());
    fs::create_directories(dir);
    return dir;
}

void PrepareChildEnvironment() {
    std::error_code ec;
    // Set as an absolute path, replacing any earlier value, so it still holds for a child with
    // another working directory. The sanitizer options below pass 0 instead and leave alone what
    // the caller has already set.
    setenv("SNOWROLL_ASSETS", fs::absolute(AssetRoot(), ec).string().c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0", 0);
    setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
    const fs::path suppressions = fs::absolute(AssetRoot(), ec).parent_path() / ".ci" / "lsan.supp";
    if (fs::exists(suppressions, ec)) setenv("LSAN_OPTIONS", ("suppressions=" + suppressions.string()).c_str(), 0);
}

std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::vector<std::string> SanitizerReports(const fs::path& stderrFile) {
    std::vector<std::string> reports;
    for (const std::string& line : ReadLines(stderrFile))
        if (line.find("ERROR: AddressSanitizer") != std::string::npos ||
            line.find("ERROR: LeakSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos)
            reports.push_back(line);
    return reports;
}

StoreErrors::StoreErrors() {
    Log::SetConsoleEnabled(false);
    // The listener captures this object's address, so the object must stay where it is until the
    // destructor removes the listener.
    listener_ = Log::AddListener([this](const LogLine& line) {
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    });
}

StoreErrors::~StoreErrors() {
    Log::RemoveListener(listener_);
    Log::SetConsoleEnabled(true);
}

std::string StoreErrors::Joined() const {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "; ") + line;
    return all;
}

}  // namespace snowroll
