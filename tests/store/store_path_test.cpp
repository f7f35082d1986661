/*
 * Checks how the store's path is chosen from a flag or environment variables. default_store_path
 * takes a lookup function, so its table of cases runs on made-up variables without touching the
 * process. resolve_store_path reads the real environment, so its tests set variables through
 * ScopedEnv, which puts the old values back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/store/open_store.hpp"

namespace eng {
namespace {

namespace fs = std::filesystem;

struct PathCase {
    const char* name;
    std::map<std::string, std::string> env;
    fs::path expected;
};

void PrintTo(const PathCase& path_case, std::ostream* out) {
    *out << path_case.name;
}

class StorePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(StorePathTest, PicksTheFirstUsableSource) {
    const auto& env = GetParam().env;
    // A missing variable gives nullopt and a set but empty one gives "", so the cases can tell the
    // two apart. The return type is spelled out because the two returns differ in type.
    auto lookup = [&](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(default_store_path(lookup), GetParam().expected);
}

const std::string kStore = "/games/mine.db";
const std::string kXdg = "/x/data";
const std::string kHome = "/home/ana";

// Order of the sources: SALTARIN_STORE as it stands, even when relative; then XDG_DATA_HOME, only
// if absolute; then HOME with .local/share added; last a file in the working folder. Empty counts
// as unset.
INSTANTIATE_TEST_SUITE_P(
    Sources, StorePathTest,
    ::testing::Values(
        PathCase{"StoreVariableWins",
                 {{"SALTARIN_STORE", kStore}, {"XDG_DATA_HOME", kXdg}, {"HOME", kHome}},
                 kStore},
        PathCase{"StoreVariableMayBeRelative", {{"SALTARIN_STORE", "saves/p.db"}}, "saves/p.db"},
        PathCase{"EmptyStoreVariableIsUnset",
                 {{"SALTARIN_STORE", ""}, {"XDG_DATA_HOME", kXdg}, {"HOME", kHome}},
                 "/x/data/saltarin/progress.db"},
        PathCase{"XdgBeforeHome",
                 {{"XDG_DATA_HOME", kXdg}, {"HOME", kHome}},
                 "/x/data/saltarin/progress.db"},
        PathCase{"EmptyXdgIsUnset",
                 {{"XDG_DATA_HOME", ""}, {"HOME", kHome}},
                 "/home/ana/.local/share/saltarin/progress.db"},
        PathCase{"RelativeXdgIsIgnored",
                 {{"XDG_DATA_HOME", "data"}, {"HOME", kHome}},
                 "/home/ana/.local/share/saltarin/progress.db"},
        PathCase{"HomeOnly", {{"HOME", kHome}}, "/home/ana/.local/share/saltarin/progress.db"},
        PathCase{"EmptyHomeIsUnset", {{"HOME", ""}}, "./saltarin-progress.db"},
        PathCase{"Nothing", {}, "./saltarin-progress.db"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because setenv may change what getenv's pointer refers to. A null
        // value means the variable is to be unset.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ResolveStorePathTest, FlagWinsOverTheEnvironment) {
    ScopedEnv store("SALTARIN_STORE", "/from/env.db");
    EXPECT_EQ(resolve_store_path(fs::path("/from/flag.db")), "/from/flag.db");
    EXPECT_EQ(resolve_store_path(std::nullopt), "/from/env.db");
    // An empty path counts as no flag.
    EXPECT_EQ(resolve_store_path(fs::path()), "/from/env.db");
}

TEST(ResolveStorePathTest, ReadsTheProcessEnvironment) {
    // Unset so that a value from the user's shell cannot win over XDG_DATA_HOME.
    ScopedEnv store("SALTARIN_STORE", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-test");
    EXPECT_EQ(resolve_store_path(std::nullopt), "/tmp/xdg-test/saltarin/progress.db");
}

}  // namespace
}  // namespace eng
