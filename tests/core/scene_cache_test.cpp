// Parsed scenes and templates are kept between loads and read again when a file changes: the
// scene itself, a template it places, or one placed inside that template.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/core/probe.hpp"

namespace coretest {
namespace {

namespace fs = std::filesystem;

// Each test gets a chain of three files: scene s places Outer under the name Top, and Outer places
// Inner, so a fresh load reads "Top/Inner". The process id in the directory name keeps test
// processes running side by side apart.
class SceneCache : public ::testing::Test {
  protected:
    SceneCache()
        : dir_(fs::temp_directory_path() / ("perf-scene-cache-" + std::to_string(::getpid()))) {
        register_test_classes();
        // Clears what a crashed run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "templates");
        write("scenes/s.json", R"({"objects": [{"name": "Top", "template": "Outer"}]})");
        write("templates/Outer.json", R"({"name": "Outer", "children": [{"template": "Inner"}]})");
        write("templates/Inner.json", R"({"name": "Inner"})");
    }
    ~SceneCache() override { fs::remove_all(dir_); }

    // Rewrites the file with a later time, as an editor would.
    void write(const std::string& file, const std::string& text) {
        fs::path p = dir_ / file;
        bool existed = fs::exists(p);
        auto before = existed ? fs::last_write_time(p) : fs::file_time_type{};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement. Were it still open below, a late flush could overwrite the time set there.
        std::ofstream(p) << text;
        // One second past the old time, because two quick writes can get the same timestamp from
        // the clock and look unchanged.
        if (existed) fs::last_write_time(p, before + std::chrono::seconds(1));
    }
    // The names of the loaded scene's objects, top down.
    std::string names() {
        std::string out;
        for (eng::Object* root : rt_.roots()) {
            out += root->name();
            // Follows first children only, which is enough for these one-child chains; siblings
            // would not show up in the result.
            for (eng::Object* o = root; !o->children().empty(); o = o->children().front())
                out += "/" + o->children().front()->name();
        }
        return out;
    }
    bool load() { return rt_.load_scene_now("s"); }

    fs::path dir_;
    // Must stay declared after dir_, which its configuration reads during construction.
    eng::Runtime rt_{eng::RuntimeConfig{.data_dir = dir_}};
};

TEST_F(SceneCache, SameFilesGiveTheSameParsedScene) {
    std::string error;
    auto first = rt_.loader().cached_scene("s", error);
    auto second = rt_.loader().cached_scene("s", error);
    ASSERT_NE(first, nullptr) << error;
    // Compares identity, not content: the second call has to hand back the very object the first
    // one did.
    EXPECT_EQ(first, second);
}

struct Edit {
    const char* what;
    const char* file;
    const char* text;
    const char* names;
};

class SceneCacheEdits : public SceneCache, public ::testing::WithParamInterface<Edit> {};

TEST_P(SceneCacheEdits, ChangedFileIsReadAgain) {
    // This load puts the old files in the cache; without it the edited file would be read for the
    // first time and prove nothing.
    ASSERT_TRUE(load());
    EXPECT_EQ(names(), "Top/Inner");
    write(GetParam().file, GetParam().text);
    ASSERT_TRUE(load());
    EXPECT_EQ(names(), GetParam().names);
}

// Each row edits one level of the chain and expects only that part of the names to change. In the
// last, s.json and Outer.json are untouched, yet "Top/Inner" must become "Top/Changed".
INSTANTIATE_TEST_SUITE_P(
    Files, SceneCacheEdits,
    ::testing::Values(Edit{"Scene", "scenes/s.json",
                           R"({"objects": [{"name": "Other", "template": "Outer"}]})",
                           "Other/Inner"},
                      Edit{"Template", "templates/Outer.json",
                           R"({"name": "Outer", "children": [{"name": "Own"}]})", "Top/Own"},
                      Edit{"TemplateInsideTemplate", "templates/Inner.json",
                           R"({"name": "Changed"})", "Top/Changed"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SceneCache, BrokenEditIsRefusedAndTheSceneInPlayStays) {
    ASSERT_TRUE(load());
    write("templates/Inner.json", R"({"name": )");
    EXPECT_FALSE(load());
    EXPECT_TRUE(rt_.log().contains("Inner.json: line 1", eng::LogLevel::Error));
    EXPECT_EQ(names(), "Top/Inner");
    // A failed read must not stick: the next good version loads without restarting the runtime.
    write("templates/Inner.json", R"({"name": "Mended"})");
    ASSERT_TRUE(load());
    EXPECT_EQ(names(), "Top/Mended");
}

}  // namespace
}  // namespace coretest
