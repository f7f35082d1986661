#pragma once
// The store on disk: one SQLite file with a single kv table, every write committed durably.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// Why a file could not be opened as a store. Unusable files hold something we cannot read as a
// store (not SQLite, corrupt, foreign layout) and may be moved aside; unavailable ones (locked,
// no permission, disk full) are left exactly as they are.
enum class StoreOpenError { None, Unusable, Unavailable };

namespace detail {
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
}  // namespace detail

class SqliteStore final : public Store {
  public:
    // Bumped whenever the table layout changes; the file carries it as PRAGMA user_version.
    static constexpr int kSchemaVersion = 1;

    struct Opened {
        std::unique_ptr<SqliteStore> store;  // null on failure
        StoreOpenError error = StoreOpenError::None;
        std::string reason;
    };

    // Opens the store at path, creating the file when missing. A file that is refused is not
    // written to. The log must outlive the store.
    static Opened open(const std::filesystem::path& path, Log& log);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // A write that cannot be saved is logged and kept in memory, so the session still sees it;
    // it is saved with the next write that succeeds.
    void set_int(std::string_view key, std::int32_t value) override;
    std::int32_t get_int(std::string_view key, std::int32_t fallback) const override;
    using Store::get_int;
    bool has(std::string_view key) const override;
    std::vector<std::pair<std::string, std::int32_t>> entries() const override;

    const std::filesystem::path& path() const { return path_; }
    // How long a write waits for another process holding the file before giving up.
    void set_busy_timeout(std::chrono::milliseconds timeout);

  private:
    SqliteStore(sqlite3* db, std::filesystem::path path, Log& log);

    bool write(std::string_view key, std::int32_t value);
    std::optional<std::int32_t> lookup(std::string_view key) const;
    std::optional<std::int32_t> read_row(sqlite3_stmt* statement, int column) const;
    void report(std::string_view what) const;

    sqlite3* db_;
    std::filesystem::path path_;
    Log& log_;
    // Kept prepared for the life of the store; only keys and values are ever bound to them.
    detail::Statement upsert_;
    detail::Statement select_;
    detail::Statement select_all_;
    // Writes that failed to reach the disk.
    std::map<std::string, std::int32_t, std::less<>> unsaved_;
};

}  // namespace eng
