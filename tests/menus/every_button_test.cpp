// Every button of every scene under data/scenes, with the panel it sits on open, is pressed
// once on a freshly loaded scene: it must reach an operation, and what it does must not load a
// scene that does not exist nor log an error.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "tests/level/scenario_harness.hpp"

namespace {

using scenario::Harness;

std::vector<std::string> scenes() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(SALTARIN_DATA_DIR "/scenes"))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Every object of the scene that carries a button, by its key.
std::vector<std::string> buttons(eng::Runtime& rt) {
    std::vector<std::string> out;
    rt.for_each_object([&](eng::Object& o) {
        if (o.get<eng::Button>()) out.push_back(eng::ref_json(&o).get<std::string>().substr(1));
    });
    return out;
}

void open_up_to(eng::Object& o) {
    for (eng::Object* p = &o; p; p = p->parent()) p->set_shown(true);
}

class EveryButton : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryButton, DoesWhatItSaysAndLoadsOnlyRealScenes) {
    const std::string scene = GetParam();
    std::vector<std::string> ids;
    {
        Harness h;
        ASSERT_TRUE(h.load(scene));
        ids = buttons(h.rt());
    }
    ASSERT_FALSE(ids.empty()) << "scene " << scene << " has no button";
    for (const std::string& id : ids) {
        SCOPED_TRACE(scene + ": " + id);
        Harness h;
        ASSERT_TRUE(h.load(scene));
        // Long enough for the scene's first rewarded video to load.
        h.wait(1.0f);
        ASSERT_EQ(h.rt().scene_name(), scene);
        eng::Object& o = h.object(id);
        open_up_to(o);
        o.get<eng::Button>()->set_interactable(true);
        bool pressed = h.press(id);
        h.frames(2);
        std::vector<std::string> errors = h.log_errors();
        EXPECT_TRUE(pressed) << "the button reaches no operation";
        for (const auto& e : errors) ADD_FAILURE() << e;
        EXPECT_TRUE(h.rt().scene_exists(h.rt().scene_name()));
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryButton, ::testing::ValuesIn(scenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
