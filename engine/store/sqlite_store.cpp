/*
 * Keeps 32-bit integers by string key in one SQLite table, and in memory the writes that the
 * database refuses. open() first reads and judges the file, then changes the journal mode and
 * migrates, and last hands the connection and three prepared statements to the new object. Each
 * read or write borrows one of these statements and resets it on the way out. Refused values wait
 * in unsaved_, which lookup() and entries() put ahead of the table, until a later successful
 * set_int() retries them.
 */
#include "engine/store/sqlite_store.hpp"

#include <sqlite3.h>

#include <iterator>
#include <limits>

#include "engine/store/file_ops.hpp"

namespace eng {
namespace fs = std::filesystem;

void detail::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

namespace {

using detail::Statement;

constexpr int kDefaultBusyMs = 2000;

// Exact byte comparison (BINARY collation) and ordering equal to std::string's.
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL"
    "  CHECK (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    ") WITHOUT ROWID";
// excluded.value is the value the INSERT brought, so a repeated key overwrites its row instead of
// failing on the primary key.
constexpr const char* kUpsertSql =
    "INSERT INTO kv (key, value) VALUES (?1, ?2)"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectSql = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kSelectAllSql = "SELECT key, value FROM kv ORDER BY key";

struct DbCloser {
    // close_v2 puts off the real close while statements are still open, so early returns from
    // open() need no special cleanup.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// Resets a statement when the call using it ends, so no read stays open between calls.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        // A reset alone keeps the bound values, and the key is bound by pointer to memory that
        // belongs to the caller.
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement_;
};

int bind_key(sqlite3_stmt* statement, int index, std::string_view key) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    const char* data = key.empty() ? "" : key.data();
    // SQLITE_STATIC makes SQLite use the key's bytes without copying them, so they must stay alive
    // until ResetOnExit clears the binding.
    return sqlite3_bind_text64(statement, index, data, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

StoreOpenError classify(int code) {
    // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779 = 3 * 256
    // + 11, and the mask leaves 11, SQLITE_CORRUPT. Only damage or a foreign format counts against
    // the file itself; a busy or full disk does not.
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? StoreOpenError::Unusable
                                                                 : StoreOpenError::Unavailable;
}

SqliteStore::Opened failure(StoreOpenError error, std::string reason) {
    return {nullptr, error, std::move(reason)};
}

SqliteStore::Opened failure_from(sqlite3* db, int code) {
    // The message belongs to the connection and changes with later calls, so it is copied into the
    // string before db closes.
    return failure(classify(code), sqlite3_errmsg(db));
}

int prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Runs a query and hands back the first column of its first row as text ("" when no row).
int query_text(sqlite3* db, const char* sql, std::string& out) {
    Statement statement;
    int rc = prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    out.clear();
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement.get(), 0);
        // The text belongs to the statement and goes away with it, hence the copy. A NULL column
        // leaves out empty.
        if (text) out.assign(reinterpret_cast<const char*>(text));
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int query_int(sqlite3* db, const char* sql, int& out) {
    std::string text;
    int rc = query_text(db, sql, text);
    // Only for queries that yield an integer: std::stoi throws on other text.
    if (rc == SQLITE_OK) out = text.empty() ? 0 : std::stoi(text);
    return rc;
}

// What the file holds before we touch it.
struct Layout {
    int version = 0;
    bool has_kv = false;
    int objects = 0;
};

// Stops at the first failing query and returns its code. SQLite opens files lazily, so a file that
// is no database is usually noticed here, not in sqlite3_open_v2.
int read_layout(sqlite3* db, Layout& layout) {
    int has_kv = 0;
    int rc = query_int(db, "PRAGMA user_version", layout.version);
    if (rc == SQLITE_OK) rc = query_int(db, "SELECT count(*) FROM sqlite_schema", layout.objects);
    if (rc == SQLITE_OK)
        rc = query_int(
            db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", has_kv);
    layout.has_kv = has_kv != 0;
    return rc;
}

// Brings an older file up to kSchemaVersion. Also the first write of every session, so a store
// that cannot be written is found at once rather than on the first lost save. On failure `error`
// holds SQLite's own words, read before the rollback replaces them.
int migrate(sqlite3* db, int from_version, std::string& error) {
    // Takes the write lock up front, so a competing writer is met here, not halfway through. The
    // table and its version number commit together or not at all.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && from_version < 1)
        rc = sqlite3_exec(db, kCreateSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        std::string set_version =
            "PRAGMA user_version = " + std::to_string(SqliteStore::kSchemaVersion);
        rc = sqlite3_exec(db, set_version.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        // A failed BEGIN leaves no transaction open, and some errors make SQLite roll back by
        // itself; ROLLBACK would then be an error of its own.
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc;
}

std::string quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// SQLite reads "file:..." as a URI and ":memory:" as no file at all; "./" keeps both plain names.
std::string sqlite_filename(const fs::path& path) {
    return path.is_relative() ? (fs::path(".") / path).string() : path.string();
}

}  // namespace

SqliteStore::Opened SqliteStore::open(const fs::path& path, Log& log) {
    if (path.empty()) return failure(StoreOpenError::Unavailable, "no file name given");
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    // Must be read before SQLite creates the file; it decides at the end whether the directory
    // needs a sync.
    bool existed = fs::exists(status);
    // A device or a folder is never a store, and SQLite would put its journal beside it.
    if (existed && !fs::is_regular_file(status))
        return failure(StoreOpenError::Unavailable, "not a regular file");

    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(sqlite_filename(path).c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite can return a handle even when opening fails, and that handle must still be closed, so
    // db takes it before rc is checked. With no handle, only sqlite3_errstr can describe the
    // error.
    Db db(raw);
    if (!db) return failure(StoreOpenError::Unavailable, sqlite3_errstr(rc));
    if (rc != SQLITE_OK) return failure_from(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    // Set before the first query, so that another process's lock is waited for instead of failing
    // at once.
    sqlite3_busy_timeout(db.get(), kDefaultBusyMs);

    // Everything up to the verdict only reads, so a refused file keeps its bytes.
    Layout layout;
    if ((rc = read_layout(db.get(), layout)) != SQLITE_OK) return failure_from(db.get(), rc);
    std::string check;
    if ((rc = query_text(db.get(), "PRAGMA quick_check", check)) != SQLITE_OK)
        return failure_from(db.get(), rc);
    // quick_check reports damage as result rows, not as an error code, so a successful query still
    // needs its text compared.
    if (check != "ok") return failure(StoreOpenError::Unusable, "corrupt database: " + check);
    // A new or empty file has version 0 and no objects, so it passes and gets its table in
    // migrate(). A file with 3 objects and no kv is refused.
    if (!layout.has_kv && (layout.objects > 0 || layout.version > 0))
        return failure(StoreOpenError::Unusable, "an SQLite database without a kv table");

    // Declared after db, so on an early return they are finalized before the connection closes.
    Statement upsert, select, select_all;
    // Preparing needs the table to exist. With an existing kv it runs before the first write and
    // also tests the table's shape: a missing column gives SQLITE_ERROR, which makes the file
    // Unusable. For a fresh file it waits until migrate() has created kv.
    auto prepare_all = [&] {
        int code = prepare(db.get(), kUpsertSql, upsert);
        if (code == SQLITE_OK) code = prepare(db.get(), kSelectSql, select);
        if (code == SQLITE_OK) code = prepare(db.get(), kSelectAllSql, select_all);
        return code;
    };
    if (layout.has_kv && (rc = prepare_all()) != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_ERROR)
            return failure(StoreOpenError::Unusable,
                           std::string("its kv table cannot be used: ") + sqlite3_errmsg(db.get()));
        return failure_from(db.get(), rc);
    }

    // One durable append per write instead of a rollback journal's several syncs.
    std::string mode;
    if ((rc = query_text(db.get(), "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK)
        return failure_from(db.get(), rc);
    // In WAL mode FULL syncs the log on every commit; NORMAL could lose the latest commits in a
    // power cut.
    rc = sqlite3_exec(db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure_from(db.get(), rc);

    // migrate() would stamp our lower version number on a newer file, so it is skipped here.
    if (layout.version > kSchemaVersion) {
        log.warning("progress store " + quoted(path) + " comes from a newer version (schema " +
                    std::to_string(layout.version) + "); using it as it is");
    } else if (std::string error; (rc = migrate(db.get(), layout.version, error)) != SQLITE_OK) {
        return failure(classify(rc), error);
    }
    if (!layout.has_kv && (rc = prepare_all()) != SQLITE_OK) return failure_from(db.get(), rc);

    // A new file can vanish in a power cut until its directory entry is on disk too.
    if (!existed) sync_directory(path.parent_path());
    // From db.release() on, the store's destructor closes the connection.
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(db.release(), path, log));
    store->upsert_ = std::move(upsert);
    store->select_ = std::move(select);
    store->select_all_ = std::move(select_all);
    return {std::move(store), StoreOpenError::None, {}};
}

SqliteStore::SqliteStore(sqlite3* db, fs::path path, Log& log)
    : db_(db), path_(std::move(path)), log_(log) {}

// sqlite3_close refuses while statements are open, and members are destroyed only after this body,
// so the statements have to be released by hand first.
SqliteStore::~SqliteStore() {
    upsert_.reset();
    select_.reset();
    select_all_.reset();
    sqlite3_close(db_);
}

// Replaces the default set in open(). SQLite takes zero or less as no waiting at all.
void SqliteStore::set_busy_timeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
}

void SqliteStore::set_int(std::string_view key, std::int32_t value) {
    if (!write(key, value)) {
        report("could not save \"" + std::string(key) + "\" (kept in memory until it can be)");
        unsaved_.insert_or_assign(std::string(key), value);
        return;
    }
    // An older refused value for this key must go before the retries: if 3 was refused and 5 has
    // just been saved, the loop would write 3 over it.
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    // The disk took a write again: catch up on the ones it refused before.
    for (auto it = unsaved_.begin(); it != unsaved_.end();)
        it = write(it->first, it->second) ? unsaved_.erase(it) : std::next(it);
}

// No explicit transaction is open here, so the step commits as well, and SQLITE_DONE means that
// the value is stored.
bool SqliteStore::write(std::string_view key, std::int32_t value) {
    sqlite3_stmt* statement = upsert_.get();
    ResetOnExit reset(statement);
    int rc = bind_key(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc == SQLITE_DONE;
}

// The fallback also covers a failed read and a stored value outside 32 bits, since lookup()
// returns nothing for those too.
std::int32_t SqliteStore::get_int(std::string_view key, std::int32_t fallback) const {
    return lookup(key).value_or(fallback);
}

bool SqliteStore::has(std::string_view key) const {
    return lookup(key).has_value();
}

std::optional<std::int32_t> SqliteStore::lookup(std::string_view key) const {
    // A value held here is newer than the one in the table, so it wins.
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    sqlite3_stmt* statement = select_.get();
    ResetOnExit reset(statement);
    int rc = bind_key(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return read_row(statement, 0);
    if (rc != SQLITE_DONE) report("could not read \"" + std::string(key) + "\"");
    return std::nullopt;
}

std::vector<std::pair<std::string, std::int32_t>> SqliteStore::entries() const {
    // Keyed so that held-back values replace stored ones: a=1, b=2 in the table and b=7 in
    // unsaved_ give a=1, b=7, in key order.
    std::map<std::string, std::int32_t, std::less<>> all;
    {
        sqlite3_stmt* statement = select_all_.get();
        ResetOnExit reset(statement);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // Taking the byte count keeps a key with a zero byte whole. It is asked for after the
            // text, so it measures the UTF-8 form.
            std::string key(text ? text : "", sqlite3_column_bytes(statement, 0));
            if (auto value = read_row(statement, 1)) all.emplace(std::move(key), *value);
        }
        if (rc != SQLITE_DONE) report("could not list the stored values");
    }
    for (const auto& [key, value] : unsaved_) all.insert_or_assign(key, value);
    return {all.begin(), all.end()};
}

std::optional<std::int32_t> SqliteStore::read_row(sqlite3_stmt* statement, int column) const {
    // Our table refuses anything else; a hand-edited or newer file might not.
    if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) {
        // Read as 64 bits because sqlite3_column_int would cut silently: 4294967297 would come
        // back as 1.
        sqlite3_int64 value = sqlite3_column_int64(statement, column);
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(value);
    }
    log_.warning("progress store " + quoted(path_) + " holds a value that is not a 32-bit integer");
    return std::nullopt;
}

// Adds the connection's latest error message, so call it right after the failing operation, before
// db_ is used again.
void SqliteStore::report(std::string_view what) const {
    log_.error("progress store " + quoted(path_) + ": " + std::string(what) + ": " +
               sqlite3_errmsg(db_));
}

}  // namespace eng
