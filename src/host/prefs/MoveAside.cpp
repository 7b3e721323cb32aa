#include "host/prefs/MoveAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace snowroll::prefs {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanions[] = {"-wal", "-shm"};
constexpr int kMaxAttempts = 1000;

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

bool Exists(const fs::path& file) {
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found;
}

// Renames without replacing an existing target; errno tells why it failed
// (EEXIST when the target is taken).
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A hard link fails rather than replace; not every file system has them.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0;
    if (errno == EEXIST) return false;
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool NameIsFree(const fs::path& base) {
    if (Exists(base)) return false;
    for (const char* companion : kCompanions)
        if (Exists(WithSuffix(base, companion))) return false;
    return true;
}

}  // namespace

std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string stem = ".corrupt-" + UtcStamp();
    for (int n = 0; n < kMaxAttempts; ++n) {
        const fs::path target = WithSuffix(file, n == 0 ? stem : stem + "-" + std::to_string(n));
        if (!NameIsFree(target)) continue;
        if (!RenameNoReplace(file, target)) {
            if (errno == EEXIST) continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        // A log left behind would be replayed into the new store, so a
        // companion that cannot follow fails the whole move.
        for (const char* companion : kCompanions) {
            const fs::path from = WithSuffix(file, companion);
            if (!Exists(from)) continue;
            if (!RenameNoReplace(from, WithSuffix(target, companion))) {
                error = "moved to " + target.string() + " but " + from.string() + " stayed: " + std::strerror(errno);
                return std::nullopt;
            }
        }
        return target;
    }
    error = "no free name after " + std::to_string(kMaxAttempts) + " tries";
    return std::nullopt;
}

}  // namespace snowroll::prefs
