#pragma once
// Keeps a damaged store file out of the way without losing it.
#include <filesystem>
#include <optional>
#include <string>

namespace snowroll::prefs {

// Renames the file, and its "-wal" and "-shm" companions when they exist, to
// <file>.corrupt-<UTC time>[-n] (companions keep their suffix after that name,
// so the moved database still opens with its log). The name is chosen so that
// none of the three exists yet, and no rename ever replaces a file. Returns the
// new name of the file, or nothing with the reason in `error`.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);

}  // namespace snowroll::prefs
