// Scene loading: field values of every kind, objects kept across loads, the single live instance
// rule, and which scene names reach the disk.
#include <gtest/gtest.h>

#include "tests/core/probe.hpp"

namespace coretest {
namespace {

using Lines = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Scenes : public CoreTest {};

TEST_F(Scenes, FieldsOfEveryKindAreRead) {
    load("fields");
    eng::Object* all_object = rt.find_by_id("all");
    ASSERT_NE(all_object, nullptr);
    EXPECT_EQ(all_object->tag(), "Player");
    EXPECT_EQ(all_object->local_position(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(all_object->local_rotation(), 45.0f);
    EXPECT_EQ(all_object->local_scale(), (eng::Vec3{2, 3, 1}));

    Probe& all = probe("All");
    Probe& other = probe("Other");
    EXPECT_EQ(all.count, -7);
    // Plain equality works because 2.5 has an exact float form. The green of tint below, 128 /
    // 255, does not, hence the tolerant comparison there.
    EXPECT_EQ(all.speed, 2.5f);
    EXPECT_TRUE(all.flag);
    EXPECT_EQ(all.label, "hello");
    EXPECT_EQ(all.offset, (eng::Vec2{1.5f, -2}));
    EXPECT_EQ(all.spot, (eng::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(all.tint.r, 1.0f);
    EXPECT_FLOAT_EQ(all.tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(all.tint.b, 0.0f);
    EXPECT_FLOAT_EQ(all.tint.a, 1.0f);
    EXPECT_EQ(all.target.get(), rt.find("Other"));
    EXPECT_EQ(all.partner.get(), &other);
    ASSERT_TRUE(all.spawn);
    EXPECT_EQ(all.spawn->name, "Bullet");
    EXPECT_EQ(all.numbers, (std::vector<std::int32_t>{1, 2, 3}));
    ASSERT_EQ(all.targets.size(), 3u);
    EXPECT_EQ(all.targets[0].get(), rt.find("Other"));
    // An object may refer to itself, and an empty entry keeps its place in the list, so the size
    // is 3 and not 2.
    EXPECT_EQ(all.targets[1].get(), all_object);
    EXPECT_FALSE(all.targets[2]);

    EXPECT_EQ(other.tint, (eng::Color{0.5f, 0.25f, 0.0f, 1.0f}));
    EXPECT_EQ(other.spot, (eng::Vec3{4, 5, 0}));
    EXPECT_FALSE(other.target);
    EXPECT_EQ(other.count, 0);

    // Registered fields read back by name.
    const eng::ClassInfo& info = all.class_info();
    // Values read back in the form a scene file uses: an object reference is "@" plus the target's
    // id, a template is its name.
    EXPECT_EQ(info.field("count")->get(all), eng::Json(-7));
    EXPECT_EQ(info.field("target")->get(all), eng::Json("@other"));
    EXPECT_EQ(info.field("spawn")->get(all), eng::Json("Bullet"));
    EXPECT_EQ(info.field("numbers")->get(all), eng::Json::parse("[1, 2, 3]"));
    EXPECT_EQ(info.field("partner")->type.kind, eng::ValueKind::ComponentRef);
    EXPECT_EQ(info.field("targets")->type.kind, eng::ValueKind::List);
    EXPECT_EQ(info.field("targets")->type.element, eng::ValueKind::ObjectRef);
    EXPECT_EQ(info.field("nope"), nullptr);

    // A reference field reads none once its target goes.
    rt.destroy_now(rt.find("Other"));
    EXPECT_FALSE(all.target);
    EXPECT_FALSE(all.partner);
    EXPECT_FALSE(all.targets[0]);
    // A reference whose target is gone reads back as JSON null, not as the old "@other".
    EXPECT_EQ(info.field("target")->get(all), eng::Json(nullptr));
}

TEST_F(Scenes, KeptObjectsSurviveALoadOthersGo) {
    load("keep");
    // Held as Refs, not raw pointers, because Level is destroyed below and a Ref can still be
    // asked whether its target lives.
    eng::Ref<eng::Object> music = rt.find("Music")->ref();
    eng::Ref<eng::Object> level = rt.find("Level")->ref();
    EXPECT_TRUE(music->kept_across_loads());
    EXPECT_EQ(rt.scene_name(), "keep");
    trace().clear();
    // Only records the request. Until the frame runs, the old name, the old objects and the
    // pending name exist side by side.
    rt.load_scene("second");
    EXPECT_EQ(rt.requested_scene(), "second");
    EXPECT_EQ(rt.scene_name(), "keep");
    EXPECT_TRUE(level);
    rt.frame(0.02f);
    EXPECT_EQ(rt.scene_name(), "second");
    EXPECT_TRUE(rt.requested_scene().empty());
    EXPECT_TRUE(music);
    EXPECT_FALSE(level);
    EXPECT_EQ(rt.find("Music"), music.get());
    // The old scene is torn down before the new one wakes. Music appears in neither event: it is
    // carried over, not destroyed and rebuilt.
    EXPECT_EQ(events({"destroy", "awake"}), (Lines{"Level.destroy", "S.awake"}));

    // Still alive and at work in the next scene.
    trace().clear();
    rt.frame(0.02f);
    // The kept object updates ahead of those that came with the new scene.
    EXPECT_EQ(events({"update"}), (Lines{"Music.update", "S.update"}));
}

TEST_F(Scenes, LoadListenersHearTheName) {
    std::vector<std::string> heard;
    // The listener captures a local by reference while the runtime outlives the test body, so no
    // load may happen after this test returns.
    rt.on_scene_loaded([&](const std::string& name) { heard.push_back(name); });
    // One load is immediate and one is requested for the end of a frame; both must reach the
    // listener, once each and in order.
    load("lifecycle");
    rt.load_scene("second");
    rt.frame(0.02f);
    EXPECT_EQ(heard, (std::vector<std::string>{"lifecycle", "second"}));
}

// The first instance created while none is alive takes the slot, even on a hidden object; once
// its scene is unloaded it counts as none and the next scene's first instance takes over.
TEST_F(Scenes, SingleLiveInstanceAcrossALoad) {
    // The slot is static and shared by the whole process, so it is emptied before and after to
    // keep tests independent of their order.
    Manager::instance.reset();
    load("keep");
    ASSERT_TRUE(Manager::instance);
    EXPECT_EQ(&Manager::instance->object(), rt.find("ManagerHost"));
    EXPECT_TRUE(Manager::instance->claimed);
    EXPECT_FALSE(Manager::instance->object().shown());

    load("second");
    ASSERT_TRUE(Manager::instance);
    EXPECT_EQ(Manager::instance->object().name(), "S");
    EXPECT_TRUE(rt.find("S")->get<Manager>()->claimed);
    // S and T both carry a Manager. S wakes first and takes the slot, so T finds it held and its
    // claim fails.
    EXPECT_FALSE(rt.find("T")->get<Manager>()->claimed);

    // Reloading the same scene: the old instance goes first, so the new S claims again.
    load("second");
    ASSERT_TRUE(Manager::instance);
    EXPECT_EQ(&Manager::instance->object(), rt.find("S"));
    EXPECT_TRUE(rt.find("S")->get<Manager>()->claimed);
    Manager::instance.reset();
}

TEST_F(Scenes, MissingSceneIsAnErrorAndTheSceneStays) {
    load("lifecycle");
    EXPECT_FALSE(rt.scene_exists("nowhere"));
    EXPECT_TRUE(rt.scene_exists("lifecycle"));
    EXPECT_FALSE(rt.load_scene_now("nowhere"));
    EXPECT_TRUE(rt.log().contains("nowhere.json: no such scene", eng::LogLevel::Error));
    EXPECT_EQ(rt.scene_name(), "lifecycle");
    EXPECT_NE(rt.find("A"), nullptr);

    // The name is well formed, so the request is accepted, and the miss shows only when the frame
    // tries to load it.
    rt.load_scene("nowhere");
    rt.frame(0.02f);
    EXPECT_EQ(rt.scene_name(), "lifecycle");
    EXPECT_NE(rt.find("A"), nullptr);
}

class SceneNames : public CoreTest, public ::testing::WithParamInterface<const char*> {};

// Anything but letters, digits and underscores is refused before it can become a path.
TEST_P(SceneNames, RefusedAndNeverAPath) {
    std::string name = GetParam();
    load("lifecycle");
    trace().clear();
    rt.log().clear();
    EXPECT_FALSE(eng::Runtime::valid_scene_name(name));
    EXPECT_FALSE(rt.scene_exists(name));
    EXPECT_FALSE(rt.load_scene_now(name));
    EXPECT_TRUE(rt.log().contains("letters, digits and underscores", eng::LogLevel::Error));
    rt.load_scene(name);
    // Unlike a missing scene, a malformed name is dropped at once and never becomes pending, so
    // the frame below has nothing to load.
    EXPECT_TRUE(rt.requested_scene().empty());
    rt.frame(0.02f);
    EXPECT_EQ(rt.scene_name(), "lifecycle");
    EXPECT_NE(rt.find("A"), nullptr);
    EXPECT_EQ(rt.find("Escaped"), nullptr);
    EXPECT_TRUE(events({"awake", "destroy"}).empty());

    // The loader itself refuses them too.
    std::string error;
    // The loader can be called directly, without the runtime's check in front of it, so it has to
    // apply the rule itself.
    EXPECT_FALSE(rt.loader().scene(name, error));
    EXPECT_NE(error.find("letters, digits and underscores"), std::string::npos) << error;
}

// Several rows are a valid name with one thing wrong, such as "lifecycle" plus a line break or an
// extension. No naming function is given, because texts like "a/b" can't be test names; GoogleTest
// numbers the rows instead.
INSTANTIATE_TEST_SUITE_P(Cases, SceneNames,
                         ::testing::Values("../escape", "a/b", "", "a b", "1;rm", "lifecycle.json",
                                           "/etc/passwd", "..", "lifecycle\n", "caf\xc3\xa9",
                                           "a-b"));

TEST(SceneNameRule, LettersDigitsUnderscores) {
    for (const char* ok : {"lifecycle", "Level_12", "_", "9"})
        EXPECT_TRUE(eng::Runtime::valid_scene_name(ok)) << ok;
    // The length limit is inclusive: 64 characters pass and 65 do not.
    EXPECT_TRUE(eng::Runtime::valid_scene_name(std::string(64, 'x')));
    EXPECT_FALSE(eng::Runtime::valid_scene_name(std::string(65, 'x')));
}

}  // namespace
}  // namespace coretest
