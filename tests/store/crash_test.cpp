// A writer killed at random moments loses nothing it had acknowledged: every value the child
// reported as written is in the file when it is opened again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "engine/store/sqlite_store.hpp"
#include "tests/store/store_test_support.hpp"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;

std::string key_of(std::int32_t n) {
    return "n" + std::to_string(n);
}

// The child: numbered writes from `first` on, each acknowledged through `ack` once set_int has
// returned without logging an error. Runs until killed.
[[noreturn]] void write_until_killed(const std::filesystem::path& path, std::int32_t first,
                                     int ack) {
    Log log;
    auto opened = SqliteStore::open(path, log);
    if (!opened.store) ::_exit(10);
    for (std::int32_t n = first;; ++n) {
        opened.store->set_int(key_of(n), n);
        // Also overwrite one key over and over, so updates are killed too, not only inserts.
        opened.store->set_int("last", n);
        if (!log.entries().empty()) ::_exit(11);
        if (::write(ack, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(12);
    }
}

// How long the test kills writers; SALTARIN_STORE_CRASH_SECONDS makes it a soak.
double crash_seconds() {
    const char* s = std::getenv("SALTARIN_STORE_CRASH_SECONDS");
    return s != nullptr ? std::atof(s) : 3.0;
}

TEST(StoreCrash, AcknowledgedWritesSurviveSigkill) {
    test::TempDir dir;
    const auto path = dir / "progress.db";
    std::mt19937 rng(12345);
    std::int32_t acked = -1;  // highest acknowledged number so far
    int kills = 0;
    const auto until = Clock::now() + std::chrono::duration<double>(crash_seconds());

    while (Clock::now() < until || kills < 20) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            write_until_killed(path, acked + 1, fds[1]);
        }
        ::close(fds[1]);
        // Kill at a random moment: sometimes while it is still opening the file.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 100000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself, exit " << WEXITSTATUS(status);
        std::int32_t n = 0;
        while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
            ASSERT_EQ(n, acked + 1);
            acked = n;
        }
        ::close(fds[0]);
        ++kills;

        Log log;
        auto reopened = SqliteStore::open(path, log);
        ASSERT_NE(reopened.store, nullptr) << reopened.reason;
        if (acked >= 0) {
            EXPECT_GE(reopened.store->get_int("last", -1), acked) << "after kill " << kills;
            // The newest acknowledged writes are the ones a lost commit would take with it.
            for (std::int32_t k = std::max(0, acked - 50); k <= acked; ++k)
                ASSERT_EQ(reopened.store->get_int(key_of(k), -1), k) << "after kill " << kills;
        }
    }

    Log log;
    auto final_store = SqliteStore::open(path, log).store;
    ASSERT_NE(final_store, nullptr);
    for (std::int32_t k = 0; k <= acked; ++k) ASSERT_EQ(final_store->get_int(key_of(k), -1), k);
    std::cout << kills << " kills, " << acked + 1 << " acknowledged writes, none lost\n";
    EXPECT_GT(acked, 0) << "the writer never got a write through";
}

}  // namespace
}  // namespace eng
