#pragma once
// What the soak and the kill test share: their random draws, the game's
// levels, the children's environment and reading what the children left.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace snowroll {

// A small generator of its own (splitmix64), so a soak seed plans the same
// matches on every compiler and leaves the game's generator alone.
class SoakRandom {
public:
    SoakRandom(uint32_t seed, uint32_t stream);
    uint64_t Next();
    // In [0, n); 0 when n is 0.
    uint32_t Below(uint64_t n);
    double Uniform(double low, double high);

private:
    uint64_t state_;
};

// Prints the message on stderr and returns the exit code of bad arguments, 2.
int SoakArgumentError(const std::string& message);
std::string ThisExecutable();
// How many level scenes there are, Level1 on without a gap.
int LevelScenes();
// The highest level the gameplay scene's level list holds (its length less one).
int LastListedLevel();
std::filesystem::path FreshWorkDir(const std::string& stem);
// Children find the assets wherever they run, and report leaks as the tests do.
void PrepareChildEnvironment();
std::vector<std::string> ReadLines(const std::filesystem::path& file);
// The first line of each sanitizer report in a child's stderr.
std::vector<std::string> SanitizerReports(const std::filesystem::path& stderrFile);

// Collects the error lines logged while it lives, and keeps the console quiet.
struct StoreErrors {
    StoreErrors();
    ~StoreErrors();
    StoreErrors(const StoreErrors&) = delete;
    StoreErrors& operator=(const StoreErrors&) = delete;
    std::vector<std::string> lines;
    std::string Joined() const;

private:
    int listener_;
};

}  // namespace snowroll
