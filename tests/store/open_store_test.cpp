/*
 * Puts real files, folders and a device in the way of open_store and checks which kind of store
 * comes back, what was logged and what is left on disk. The fixture supplies a scratch folder, a
 * path in it and a log; dynamic_cast tells a persistent SqliteStore from the MemoryStore fallback.
 * Damaged files come from a table of makers run through one parameterised test, while move_aside
 * and aside_name are also tested directly. Stores that are reopened later live in an inner block,
 * whose end destroys them first.
 */
#include "engine/store/open_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "engine/store/file_ops.hpp"
#include "engine/store/sqlite_store.hpp"
#include "tests/store/store_test_support.hpp"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;
using test::write_file;

// Sorted because directory_iterator gives no fixed order, so callers can compare the whole list.
// Folders are listed too, but not what is inside them.
std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string random_bytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

void sql(const fs::path& path, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The bytes of a real store with enough rows to span several pages.
std::string real_store_bytes(const fs::path& scratch) {
    Log log;
    {
        auto opened = SqliteStore::open(scratch, log);
        EXPECT_TRUE(opened.store) << opened.reason;
        // An empty result makes the damaged file empty as well, which the ASSERT on its original
        // bytes then stops.
        if (!opened.store) return {};
        for (int i = 0; i < 2000; ++i)
            opened.store->set_int("level." + std::to_string(i) + ".best-time-ms", i * 37);
    }
    return read_file(scratch);
}

class OpenStoreTest : public ::testing::Test {
  protected:
    TempDir dir_;
    fs::path path_ = dir_ / "progress.db";
    Log log_;
};

TEST_F(OpenStoreTest, CreatesFoldersAndAPersistentStore) {
    fs::path nested = dir_ / "a" / "b" / "progress.db";
    {
        auto store = open_store(nested, log_);
        ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
        store->set_int("coins", 3);
    }
    auto store = open_store(nested, log_);
    EXPECT_EQ(store->get_int("coins"), 3);
    EXPECT_FALSE(log_.contains("", LogLevel::Error));
}

TEST_F(OpenStoreTest, TakesAnEmptyFileAsANewStore) {
    write_file(path_, "");
    auto store = open_store(path_, log_);
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_EQ(files_in(dir_.path()).front(), path_);
    EXPECT_FALSE(log_.contains("", LogLevel::Error));
}

// To SQLite, ":memory:" means a database in memory, "file:...?mode=ro" can be a URI with options,
// and an empty name means a temporary database. The first two must become ordinary files with
// exactly those names.
TEST_F(OpenStoreTest, TakesNamesSqliteWouldReadSpeciallyAsPlainFiles) {
    fs::path cwd = fs::current_path();
    // The names are relative, so the working folder decides where the files land. It belongs to
    // the whole process and is put back at the end; the loop uses only non-fatal EXPECTs, so a
    // failed check does not skip that.
    fs::current_path(dir_.path());
    for (const char* name : {":memory:", "file:progress.db?mode=ro", ""}) {
        SCOPED_TRACE(name);
        {
            auto store = open_store(name, log_);
            store->set_int("coins", 6);
        }
        if (*name == '\0') continue;  // no file to keep it in: memory, with an error
        EXPECT_TRUE(fs::is_regular_file(dir_ / name));
        EXPECT_EQ(open_store(name, log_)->get_int("coins"), 6);
    }
    fs::current_path(cwd);
    EXPECT_TRUE(log_.contains("no file name", LogLevel::Error));
}

struct Damage {
    const char* name;
    // Writes the bad file at path; scratch is a spare path for makers that first need a healthy
    // store to spoil.
    std::function<void(const fs::path& path, const fs::path& scratch)> make;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedStoreTest : public OpenStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideIntactAndReplacedByAFreshStore) {
    GetParam().make(path_, dir_ / "scratch.db");
    fs::remove(dir_ / "scratch.db");
    const std::string original = read_file(path_);
    // An empty file counts as a new store, not a damaged one, so a maker that wrote nothing would
    // test the wrong thing.
    ASSERT_FALSE(original.empty());

    {
        auto store = open_store(path_, log_);
        auto* sqlite = dynamic_cast<SqliteStore*>(store.get());
        ASSERT_NE(sqlite, nullptr);
        EXPECT_EQ(sqlite->path(), path_);
        EXPECT_TRUE(store->entries().empty());
        store->set_int("coins", 11);
    }
    EXPECT_TRUE(log_.contains("\"" + path_.string() + "\"", LogLevel::Error));
    EXPECT_TRUE(log_.contains("moved it to", LogLevel::Error));

    std::vector<fs::path> aside;
    for (const auto& file : files_in(dir_.path()))
        if (file.filename().string().starts_with("progress.db.damaged-")) aside.push_back(file);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_file(aside.front()), original);
    EXPECT_TRUE(log_.contains(aside.front().string(), LogLevel::Error));

    // Opening again shows that the replacement is itself accepted: were it judged damaged too, the
    // 11 would be gone.
    auto store = open_store(path_, log_);
    EXPECT_EQ(store->get_int("coins"), 11);
}

// The last lambda turns each case name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(
        Damage{"RandomBytes", [](auto& path, auto&) { write_file(path, random_bytes(8192, 1)); }},
        Damage{"Text", [](auto& path, auto&) { write_file(path, "coins=12\nlevel=3\n"); }},
        Damage{"Truncated",
               [](auto& path, auto& scratch) {
                   std::string bytes = real_store_bytes(scratch);
                   // Keeps the first half, so SQLite's file header is intact and only the missing
                   // pages give the damage away.
                   write_file(path, bytes.substr(0, bytes.size() / 2));
               }},
        Damage{"Garbled",
               [](auto& path, auto& scratch) {
                   std::string bytes = real_store_bytes(scratch);
                   // Smash the middle pages' headers and cells.
                   std::string junk = random_bytes(bytes.size() / 4, 2);
                   // Replaces as many bytes as it inserts, so the length stays the same. With
                   // 120000 bytes, 30000 bytes of junk cover offsets 40000 to 69999, leaving the
                   // header and the last pages as they were.
                   bytes.replace(bytes.size() / 3, junk.size(), junk);
                   write_file(path, bytes);
               }},
        Damage{"OtherSqliteDatabase",
               [](auto& path, auto&) {
                   sql(path,
                       "CREATE TABLE scores (name TEXT, points INTEGER);"
                       "INSERT INTO scores VALUES ('ana', 3);");
               }},
        Damage{"KvTableWithoutUniqueKeys",
               [](auto& path, auto&) {
                   // Carries the table name and version mark of a real store, but with 'coins'
                   // stored twice there is no single value to return.
                   sql(path,
                       "CREATE TABLE kv (key TEXT, value INTEGER);"
                       "INSERT INTO kv VALUES ('coins', 1), ('coins', 2);"
                       "PRAGMA user_version = 1;");
               }},
        Damage{"MarkedButTableGone",
               [](auto& path, auto&) { sql(path, "PRAGMA user_version = 1;"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveAsideTest, NeverReplacesAnEarlierCopyAndTakesItsJournalAlong) {
    TempDir dir;
    fs::path path = dir / "progress.db";
    write_file(path, "current");
    write_file(dir / "progress.db-journal", "its journal");
    // Occupy the names this second and the next could produce.
    auto now = std::chrono::system_clock::now();
    std::vector<fs::path> decoys;
    for (auto when : {now, now + std::chrono::seconds(1)})
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Two seconds times two attempts make four decoys, so move_aside has to go past
            // attempt 1 to find a free name. Each holds its own path, so an overwritten or swapped
            // one shows up below.
            decoys.push_back(aside_name(path, when, attempt));
            write_file(decoys.back(), "decoy " + decoys.back().string());
        }

    auto moved = move_aside(path);
    ASSERT_TRUE(moved.moved_to) << moved.error;
    EXPECT_FALSE(fs::exists(path));
    // SQLite pairs a journal with a database by name. Left behind, this one could be applied to a
    // new store at the same path.
    EXPECT_FALSE(fs::exists(dir / "progress.db-journal"));
    EXPECT_EQ(read_file(*moved.moved_to), "current");
    EXPECT_EQ(read_file(moved.moved_to->string() + "-journal"), "its journal");
    for (const auto& decoy : decoys) EXPECT_EQ(read_file(decoy), "decoy " + decoy.string());
}

TEST(MoveAsideTest, NamesCopiesAfterTheFileAndTheLocalTime) {
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024, printed as
    // 202401.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    local.tm_isdst = -1;
    auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    EXPECT_EQ(aside_name("/d/progress.db", when, 0), "/d/progress.db.damaged-20240102-030405");
    EXPECT_EQ(aside_name("/d/progress.db", when, 3), "/d/progress.db.damaged-20240102-030405-3");
}

TEST_F(OpenStoreTest, FallsBackToMemoryWhenThePathIsBlocked) {
    write_file(dir_ / "blocker", "a file where a folder should be");
    fs::create_directories(dir_ / "folder.db" / "inside");
    // The first path has a regular file as its parent and the second is itself a folder with
    // content, so neither can hold a database file.
    for (const auto& path : {dir_ / "blocker" / "progress.db", dir_ / "folder.db"}) {
        SCOPED_TRACE(path.string());
        log_.clear();
        auto store = open_store(path, log_);
        ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
        EXPECT_TRUE(log_.contains(path.string(), LogLevel::Error));
        store->set_int("coins", 2);
        EXPECT_EQ(store->get_int("coins"), 2);
    }
    // Neither was taken for a damaged store and moved.
    EXPECT_EQ(read_file(dir_ / "blocker"), "a file where a folder should be");
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.db" / "inside"));
    EXPECT_EQ(files_in(dir_.path()), (std::vector<fs::path>{dir_ / "blocker", dir_ / "folder.db"}));
}

TEST_F(OpenStoreTest, LeavesAStoreLockedByAnotherProcessAlone) {
    {
        auto store = open_store(path_, log_);
        store->set_int("coins", 5);
    }
    // A second connection in this process plays the other process. Its transaction stays open
    // throughout the open_store call, so the lock cannot clear while that call waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    auto store = open_store(path_, log_);
    // The lock is released and the last connection closed before the checks, since SQLite then
    // removes its companion files and the exact listing below can hold.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_TRUE(log_.contains(path_.string(), LogLevel::Error));
    EXPECT_EQ(files_in(dir_.path()), std::vector<fs::path>{path_});
    EXPECT_EQ(open_store(path_, log_)->get_int("coins"), 5);
}

// Runs as an ordinary user: root writes into read-only folders regardless.
int as_unprivileged_user(const std::function<int()>& body) {
    return test::run_in_child([&] {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. 90 lies outside ReadOnlyResult, so a failed switch is not mistaken for a result of
        // the test.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 90;
        return body();
    });
}

// Exit codes of the read-only child, so a failure says what went wrong.
enum ReadOnlyResult { kOk = 0, kNotMemory, kNoError, kLost, kTouched };

TEST_F(OpenStoreTest, FallsBackToMemoryInAReadOnlyFolder) {
    fs::path existing_dir = dir_ / "existing";
    fs::path empty_dir = dir_ / "empty";
    fs::create_directories(existing_dir);
    fs::create_directories(empty_dir);
    {
        auto store = open_store(existing_dir / "progress.db", log_);
        store->set_int("coins", 8);
    }
    const std::string existing_bytes = read_file(existing_dir / "progress.db");
    for (const auto& d : {dir_.path(), existing_dir, empty_dir})
        ASSERT_EQ(::chmod(d.c_str(), 0755), 0);
    // The file itself stays writable, so the folder's mode is the only obstacle: 0555 lets the
    // user list and enter it but not create SQLite's companion files.
    for (const auto& f : files_in(existing_dir)) ASSERT_EQ(::chmod(f.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(existing_dir.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(empty_dir.c_str(), 0555), 0);

    for (const auto& d : {empty_dir, existing_dir}) {
        SCOPED_TRACE(d.string());
        int result = as_unprivileged_user([&] {
            // Memory is not shared with the parent after a fork, so the child uses its own log,
            // checks it here and reports through the exit code.
            Log log;
            fs::path path = d / "progress.db";
            auto store = open_store(path, log);
            if (!dynamic_cast<MemoryStore*>(store.get())) return kNotMemory;
            if (!log.contains(path.string(), LogLevel::Error)) return kNoError;
            store->set_int("coins", 9);
            if (store->get_int("coins") != 9) return kLost;
            return kOk;
        });
        EXPECT_EQ(result, kOk);
    }
    EXPECT_TRUE(files_in(empty_dir).empty());
    EXPECT_EQ(files_in(existing_dir), std::vector<fs::path>{existing_dir / "progress.db"});
    EXPECT_EQ(read_file(existing_dir / "progress.db"), existing_bytes);
}

TEST_F(OpenStoreTest, ReadOnlyStoreSaysWhyItCannotBeWritten) {
    {
        auto store = open_store(path_, log_);
        store->set_int("coins", 8);
    }
    for (const auto& f : files_in(dir_.path())) ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
    int result = as_unprivileged_user([&] {
        Log log;
        auto store = open_store(path_, log);
        if (!dynamic_cast<MemoryStore*>(store.get())) return kNotMemory;
        // SQLite's own reason, not the empty message left behind by a rollback.
        if (!log.contains("readonly", LogLevel::Error)) return kNoError;
        // "not an error" is SQLite's text for SQLITE_OK, which appears when the message is read
        // after a later call has succeeded.
        if (log.contains("not an error", LogLevel::Error)) return kNoError;
        return kOk;
    });
    EXPECT_EQ(result, kOk);
}

TEST_F(OpenStoreTest, RefusesADeviceAndWritesNothingBesideIt) {
    const fs::path journal = "/dev/null-journal";
    ASSERT_FALSE(fs::exists(journal)) << "left over from an earlier run";
    auto store = open_store("/dev/null", log_);
    bool made_journal = fs::exists(journal);
    // Noted first and then removed, so that a failure here does not also trip the precondition of
    // the next run.
    if (made_journal) fs::remove(journal);
    EXPECT_FALSE(made_journal);
    EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_TRUE(log_.contains("not a regular file", LogLevel::Error));
}

}  // namespace
}  // namespace eng
