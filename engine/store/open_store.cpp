/*
 * Chooses the path of the progress database and opens it, falling back to a MemoryStore when that
 * fails. A file judged Unusable is moved aside and the same path is opened once more; other
 * failures go to memory at once. The path comes from the flag, then the environment, then the
 * working directory.
 */
#include "engine/store/open_store.hpp"

#include <cstdlib>

#include "engine/store/file_ops.hpp"
#include "engine/store/sqlite_store.hpp"

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::unique_ptr<Store> in_memory(Log& log, const fs::path& path, const std::string& why) {
    log.error("cannot use progress store " + quoted(path) + ": " + why +
              "; progress will not be saved this session");
    return std::make_unique<MemoryStore>();
}

}  // namespace

std::unique_ptr<Store> open_store(const fs::path& path, Log& log) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) return in_memory(log, path, "cannot create its folder: " + ec.message());

    auto opened = SqliteStore::open(path, log);
    // A member of a local is not moved implicitly on return, so the std::move is needed to hand
    // over the unique_ptr.
    if (opened.store) return std::move(opened.store);
    // Other errors, such as a lock held by another process, do not condemn the file, so it stays
    // where it is.
    if (opened.error != StoreOpenError::Unusable) return in_memory(log, path, opened.reason);

    auto moved = move_aside(path);
    if (!moved.moved_to)
        return in_memory(log, path, opened.reason + ", and moving it aside failed: " + moved.error);
    log.error("progress store " + quoted(path) + " is unusable (" + opened.reason +
              "); moved it to " + quoted(*moved.moved_to) + " and starting a fresh one");

    // The path is free now, so this creates a new file. A second failure ends in memory instead of
    // another move.
    auto fresh = SqliteStore::open(path, log);
    if (fresh.store) return std::move(fresh.store);
    return in_memory(log, path, fresh.reason);
}

fs::path default_store_path(const EnvLookup& env) {
    auto get = [&](const char* name) {
        auto value = env(name);
        return value && !value->empty() ? value : std::nullopt;
    };
    if (auto store = get("SALTARIN_STORE")) return *store;
    if (auto xdg = get("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "saltarin" / "progress.db";
    if (auto home = get("HOME"))
        return fs::path(*home) / ".local" / "share" / "saltarin" / "progress.db";
    return fs::path(".") / "saltarin-progress.db";
}

fs::path default_store_path() {
    return default_store_path([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

fs::path resolve_store_path(std::optional<fs::path> flag) {
    if (flag && !flag->empty()) return *flag;
    return default_store_path();
}

}  // namespace eng
