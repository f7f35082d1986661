#include "engine/store/file_ops.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace eng {
namespace fs = std::filesystem;

namespace {

// Files SQLite keeps beside a database; a hot journal left behind would be replayed into the
// fresh store, so they travel with it.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

fs::path with_suffix(const fs::path& path, const char* suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// rename() that fails with EEXIST instead of replacing the target.
int rename_no_replace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE  // Linux's; a C library without it (the browser's) takes the check below
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // The filesystem cannot refuse atomically; check first, the window is tiny.
    std::error_code ec;
    if (fs::exists(to, ec) || fs::is_symlink(to, ec)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool taken(const fs::path& target) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) return true;
    for (const char* suffix : kSidecars)
        if (fs::exists(fs::symlink_status(with_suffix(target, suffix), ec))) return true;
    return false;
}

}  // namespace

void sync_directory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

fs::path aside_name(const fs::path& path, std::chrono::system_clock::time_point when, int attempt) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &local);
    fs::path result = path;
    result += stamp;
    if (attempt > 0) result += "-" + std::to_string(attempt);
    return result;
}

MoveAside move_aside(const fs::path& path) {
    auto now = std::chrono::system_clock::now();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path target = aside_name(path, now, attempt);
        if (taken(target)) continue;
        // Journals first: should one refuse to move, the database stays where it was.
        for (const char* suffix : kSidecars) {
            fs::path sidecar = with_suffix(path, suffix);
            std::error_code ec;
            if (!fs::exists(fs::symlink_status(sidecar, ec))) continue;
            if (int err = rename_no_replace(sidecar, with_suffix(target, suffix)))
                return {std::nullopt, sidecar.string() + ": " + std::strerror(err)};
        }
        if (int err = rename_no_replace(path, target)) return {std::nullopt, std::strerror(err)};
        sync_directory(path.parent_path());
        return {target, {}};
    }
    return {std::nullopt, "no free name to move it to"};
}

}  // namespace eng
