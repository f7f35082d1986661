#pragma once
// Shared by the presentation tests: a runtime on the test data folder, scenes from text, and a
// component whose operations record their calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/platform/platform.hpp"

namespace eng::test {

class Probe : public Component {
  public:
    std::vector<std::string> calls;
    void hit() { calls.push_back("Hit"); }
    void hit_with(Object* o) {
        calls.push_back("HitWith " + (o ? o->name() : std::string("none")));
    }
};

inline void register_all() {
    register_presentation_components();
    Registry::instance().add<Probe>("Probe").op("Hit", &Probe::hit).op("HitWith", &Probe::hit_with);
}

inline RuntimeConfig test_config() {
    RuntimeConfig c;
    c.data_dir = std::string(SALTARIN_TEST_DIR) + "/present/data";
    return c;
}

inline PlatformOptions headless_options() {
    PlatformOptions o;
    o.headless = true;
    std::string repo = SALTARIN_DATA_DIR;
    std::string own = std::string(SALTARIN_TEST_DIR) + "/present/data";
    o.picture_dirs = {repo + "/pictures", own + "/pictures"};
    o.sound_dirs = {own + "/sounds"};
    return o;
}

// A runtime with a headless platform on it.
struct Stage {
    Runtime runtime;
    Platform platform;

    explicit Stage(PlatformOptions options = headless_options())
        : runtime((register_all(), test_config())), platform(runtime, std::move(options)) {
        platform.init();
    }
    // Loads a scene given as text; fails the test on errors.
    void load(const std::string& text) {
        std::string error;
        auto desc = runtime.loader().scene_from_text(text, "test", error);
        ASSERT_TRUE(desc) << error;
        desc->name = "test";
        runtime.load_scene_desc(*desc);
    }
    Object& at(const std::string& key) {
        Object* o = runtime.find_key(key);
        EXPECT_NE(o, nullptr) << key;
        return *o;
    }
    template <class T>
    T& get(const std::string& key) {
        T* c = at(key).get<T>();
        EXPECT_NE(c, nullptr) << key;
        return *c;
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) platform.frame(dt);
    }
};

}  // namespace eng::test
