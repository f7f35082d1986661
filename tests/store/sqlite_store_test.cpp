/*
 * Checks SqliteStore directly: what it reads back, how it orders and compares keys, and what
 * survives closing, a writer that dies or a lock held elsewhere. The fixture's open() makes stores
 * on one path and one log, and raw_connection() reaches the same file through plain SQLite, to
 * hold locks, plant odd contents or read the version mark. Tests of persistence destroy the first
 * store before they open the next, so the values have to come from disk. MemoryStore serves as the
 * reference for key comparison.
 */
#include "engine/store/sqlite_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <map>

#include "tests/store/store_test_support.hpp"

namespace eng {
namespace {

using test::TempDir;

class SqliteStoreTest : public ::testing::Test {
  protected:
    // A failed open is recorded here but null is still returned, so callers that use the store
    // ASSERT on it first. ASSERT itself does not compile in a function that returns a value.
    std::unique_ptr<SqliteStore> open() {
        auto opened = SqliteStore::open(path_, log_);
        EXPECT_NE(opened.store, nullptr) << opened.reason;
        return std::move(opened.store);
    }

    // A second connection, as another process would have.
    sqlite3* raw_connection() {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        return db;
    }

    TempDir dir_;
    std::filesystem::path path_ = dir_ / "progress.db";
    Log log_;
};

TEST_F(SqliteStoreTest, ReadsBackWritesAndFallsBackForMissingKeys) {
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get_int("level.1.best"), 0);
    EXPECT_EQ(store->get_int("level.1.best", 42), 42);
    EXPECT_FALSE(store->has("level.1.best"));

    store->set_int("level.1.best", 17);
    EXPECT_TRUE(store->has("level.1.best"));
    EXPECT_EQ(store->get_int("level.1.best"), 17);
    EXPECT_EQ(store->get_int("level.1.best", 42), 17);

    store->set_int("level.1.best", 0);  // a stored zero is not a missing key
    EXPECT_TRUE(store->has("level.1.best"));
    EXPECT_EQ(store->get_int("level.1.best", 42), 0);

    // A default view carries no pointer at all; it is still the empty key.
    store->set_int(std::string_view(), 3);
    EXPECT_EQ(store->get_int(""), 3);
    EXPECT_EQ(store->get_int(std::string_view(), 9), 3);
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(SqliteStoreTest, KeepsEverythingAcrossReopen) {
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // Listed in the byte order of the keys, because entries() is compared with it directly: "max"
    // comes before "max-1", and "min" after both.
    const std::vector<std::pair<std::string, std::int32_t>> written = {
        {"a", -1}, {"max", max}, {"max-1", max - 1}, {"min", min}, {"min+1", min + 1}, {"zero", 0}};
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->set_int("max", 5);  // overwritten below: only the last value survives
        for (const auto& [key, value] : written) store->set_int(key, value);
    }
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries(), written);
    // 99 is none of the written values, so a lost key cannot pass by way of the fallback.
    for (const auto& [key, value] : written) EXPECT_EQ(store->get_int(key, 99), value) << key;
}

// Keys that differ by case, whitespace, bytes SQL would treat specially, or bytes beyond ASCII.
const std::vector<std::string> kTrickyKeys = {
    "level",
    "Level",
    "LEVEL",
    "level ",
    " level",
    "level\t",
    "",
    "x'); DROP TABLE kv;--",
    "\"; DELETE FROM kv; --",
    "%",
    "_",
    "lev%",
    "niveau-\xc3\xb1",           // ñ
    "\xe6\x97\xa5\xe6\x9c\xac",  // 日本
    "\xff\xfe not utf-8",
    std::string("nul\0inside", 10),
    std::string("nul", 3),
};

TEST_F(SqliteStoreTest, ComparesKeysByExactBytes) {
    MemoryStore expected;
    {
        auto store = open();
        ASSERT_TRUE(store);
        // Each key gets its own number, so merged keys show. If case were folded, "level", "Level"
        // and "LEVEL" would all read 3, the last one written, instead of 1, 2 and 3; a key cut at
        // its zero byte would likewise collide with "nul".
        std::int32_t value = 1;
        for (const auto& key : kTrickyKeys) {
            store->set_int(key, value);
            expected.set_int(key, value);
            ++value;
        }
    }
    auto store = open();
    ASSERT_TRUE(store);
    for (const auto& key : kTrickyKeys)
        EXPECT_EQ(store->get_int(key, -1), expected.get_int(key, -1)) << "key [" << key << "]";
    EXPECT_FALSE(store->has("LeVeL"));
    EXPECT_FALSE(store->has("lev"));
    // Same order as std::string, which MemoryStore uses.
    EXPECT_EQ(store->entries(), expected.entries());

    // The table survived the keys that look like SQL.
    store->set_int("after", 7);
    EXPECT_EQ(store->get_int("after"), 7);
    EXPECT_TRUE(log_.entries().empty());
}

TEST_F(SqliteStoreTest, WriteSurvivesProcessDyingWithoutClosing) {
    // No store is open in the parent at the fork, as an SQLite connection must not be carried into
    // a child. Exit code 1 means the child could not open the store.
    int status = test::run_in_child([&] {
        Log log;
        auto opened = SqliteStore::open(path_, log);
        if (!opened.store) return 1;
        opened.store->set_int("level.3.done", 1);
        opened.store->set_int("coins", -123456);
        ::_exit(0);  // no destructor, no close, no checkpoint
    });
    ASSERT_EQ(status, 0);
    // Nothing was checkpointed into the main file: the reopen must recover it.
    ASSERT_TRUE(std::filesystem::exists(path_.string() + "-wal"));

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->get_int("level.3.done"), 1);
    EXPECT_EQ(store->get_int("coins"), -123456);
}

TEST_F(SqliteStoreTest, RefusedWriteStaysVisibleAndIsSavedLater) {
    auto store = open();
    ASSERT_TRUE(store);
    store->set_busy_timeout(std::chrono::milliseconds(10));
    store->set_int("kept", 1);

    sqlite3* other = raw_connection();
    // Takes the write lock while others may still read, so the store's saves fail but its lookups
    // go on.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->set_int("blocked", 5);
    store->set_int("kept", 2);
    EXPECT_TRUE(log_.contains("could not save \"blocked\"", LogLevel::Error));
    EXPECT_TRUE(log_.contains(path_.string(), LogLevel::Error));
    EXPECT_EQ(store->get_int("blocked"), 5);
    EXPECT_TRUE(store->has("blocked"));
    // The file still holds 1 here; the refused 2 has to hide it in both get_int and entries().
    EXPECT_EQ(store->get_int("kept"), 2);
    EXPECT_EQ(store->entries(),
              (std::vector<std::pair<std::string, std::int32_t>>{{"blocked", 5}, {"kept", 2}}));

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The lock is gone, so the refused values can reach the file with this write or when the store
    // closes; the reopened store must show all three keys.
    store->set_int("later", 3);
    store.reset();

    store = open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->entries(), (std::vector<std::pair<std::string, std::int32_t>>{
                                    {"blocked", 5}, {"kept", 2}, {"later", 3}}));
}

TEST_F(SqliteStoreTest, IgnoresValuesThatAreNot32BitIntegers) {
    // A hand-made file whose kv table has no type check.
    sqlite3* db = raw_connection();
    // The version mark and unique key let the file pass as a store, so only the values are wrong.
    // 1099511627776 is 2 to the power 40, whose low 32 bits are zero: a plain cast would give 0,
    // and 1.5 would become 1, where the fallback 7 is due.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv (key TEXT PRIMARY KEY, value);"
                           "INSERT INTO kv VALUES ('big', 1099511627776), ('text', 'abc'),"
                           " ('real', 1.5), ('fine', 9);"
                           "PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = open();
    ASSERT_TRUE(store);
    for (const char* key : {"big", "text", "real"}) {
        EXPECT_EQ(store->get_int(key, 7), 7) << key;
        EXPECT_FALSE(store->has(key)) << key;
    }
    EXPECT_EQ(store->entries(), (std::vector<std::pair<std::string, std::int32_t>>{{"fine", 9}}));
    EXPECT_TRUE(log_.contains("not a 32-bit integer", LogLevel::Warning));
    store->set_int("big", 1);
    EXPECT_EQ(store->get_int("big"), 1);
}

TEST_F(SqliteStoreTest, MarksTheSchemaVersion) {
    open().reset();
    sqlite3* db = raw_connection();
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), SqliteStore::kSchemaVersion);
    // sqlite3_close refuses while a statement is still unfinalized, so this goes first.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, UsesAStoreFromANewerVersionWithAWarning) {
    {
        auto store = open();
        ASSERT_TRUE(store);
        store->set_int("coins", 4);
    }
    sqlite3* db = raw_connection();
    // Only the mark changes; the table keeps its layout, so the value stays readable.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(log_.contains("newer version", LogLevel::Warning));
    EXPECT_EQ(store->get_int("coins"), 4);
}

}  // namespace
}  // namespace eng
