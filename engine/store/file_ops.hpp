#pragma once
// File moves for the store: keeping a bad file next to the good one without ever overwriting.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

// Flushes a directory's entries (new, renamed files) to disk. Best effort.
void sync_directory(const std::filesystem::path& dir);

// The name a file at path is moved to: "<name>.damaged-YYYYmmdd-HHMMSS", then "-1", "-2", ...
std::filesystem::path aside_name(const std::filesystem::path& path,
                                 std::chrono::system_clock::time_point when, int attempt);

struct MoveAside {
    std::optional<std::filesystem::path> moved_to;  // empty on failure
    std::string error;
};

// Renames path (and its SQLite journal files, which belong to it) to a free aside_name. Never
// replaces an existing file.
MoveAside move_aside(const std::filesystem::path& path);

}  // namespace eng
