// Animation controllers: triggers, clips on scaled time, recording.
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/anim/anim_library.hpp"
#include "engine/anim/animation_recorder.hpp"
#include "engine/anim/animator.hpp"
#include "engine/ui/image.hpp"
#include "tests/present/support.hpp"

namespace eng::test {
namespace {

// Checks that triggers sent to an Animator play clips that scale, move, tint, show and hide scene
// objects, and that bad clip or controller data is refused. The fixture loads this scene into its
// Stage; a test then sets a trigger, steps frames of 0.05 s and compares the object with the
// expected pose. Fired triggers gather in the platform's recorder until a test takes them. The
// Controllers tests further down use no stage: they hand JSON text or files straight to the parser
// and loader.
const char* kScene = R"({"objects": [
  {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "star", "name": "Star", "components": [
      {"type": "UiRect", "size": [100, 100]},
      {"type": "Image", "picture": "star_0", "tint": [1, 1, 1, 1]},
      {"type": "Animator", "controller": "fixture"}],
     "children": [{"id": "glow", "name": "Glow"}]},
    {"id": "hidden", "name": "Hidden", "shown": false, "components": [
      {"type": "Animator", "controller": "fixture"}]},
    {"id": "broken", "name": "Broken", "components": [
      {"type": "Animator", "controller": "broken"}]},
    {"id": "menu", "name": "Menu", "components": [
      {"type": "UiRect", "size": [100, 100]},
      {"type": "Animator", "controller": "paused"}]},
    {"id": "popup", "name": "Popup", "shown": false, "components": [
      {"type": "UiRect", "size": [100, 100]},
      {"type": "Animator", "controller": "popup"}]}
  ]}
]})";

// GoogleTest builds a new fixture object for each test, so a time scale, tint or running clip left
// on the stage by one test does not reach the next.
class Animation : public ::testing::Test {
  protected:
    Stage stage;
    void SetUp() override { stage.load(kScene); }
    Animator& animator(const char* key = "@star") { return stage.get<Animator>(key); }
    Object& star() { return stage.at("@star"); }
    Image& image() { return stage.get<Image>("@star"); }
    // 0.05 s frames so clip times land on frame boundaries.
    void seconds(float s) { stage.frames(int(s / 0.05f + 0.5f), 0.05f); }
    // Taking the records also empties the recorder, so a call returns what fired since the
    // previous one. Calling it and dropping the result gives a test a clean start.
    std::vector<FiredTrigger> fired() { return stage.platform.animation_recorder().take(); }
};

TEST_F(Animation, ATriggerPlaysItsClipAndIsRecorded) {
    animator().set_trigger("Pulse");
    auto f = fired();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].object, "@star");
    EXPECT_EQ(f[0].trigger, "Pulse");
    EXPECT_EQ(animator().playing(), "Pulse");
    // 0.2 s becomes int(4 + 0.5) = 4 frames; the added half keeps a float quotient just under 4
    // from being cut down to 3.
    seconds(0.2f);
    EXPECT_NEAR(star().local_scale().x, 1.5f, 1e-3f) << "the top of the pulse";
    seconds(0.25f);
    // Compared exactly, not with a tolerance: nine frames in, past the clip's end, the scale must
    // be the original value and not a rounded neighbour of it.
    EXPECT_EQ(star().local_scale(), (Vec3{1, 1, 1})) << "back where it was";
    EXPECT_EQ(animator().playing(), "");
}

TEST_F(Animation, TriggersWithoutAClipAreRecordedAndChangeNothing) {
    for (const char* t : {"Nothing", "NoSuchTrigger"}) animator().set_trigger(t);
    // The fault in this controller is logged as an error, but its Animator still takes triggers,
    // and the attempt is recorded like the other two.
    animator("@broken").set_trigger("Bad");
    auto f = fired();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].trigger, "NoSuchTrigger");
    EXPECT_EQ(f[2].object, "@broken");
    EXPECT_EQ(animator().playing(), "");
    // The message holds the file name and the JSON path of the fault; steps count from 0, so this
    // is the first step of Bad.
    EXPECT_TRUE(stage.runtime.log().contains("broken.json: /triggers/Bad/steps/0/type: unknown",
                                             LogLevel::Error));
}

TEST_F(Animation, AClipWaitsWhileTimeStandsStill) {
    stage.runtime.set_time_scale(0.0f);
    animator().set_trigger("Pulse");
    // Twenty frames pass, but at time scale 0 they add up to no scaled time at all.
    seconds(1.0f);
    EXPECT_EQ(star().local_scale(), (Vec3{1, 1, 1}));
    // Still playing means the clip is held at its start, neither dropped nor finished.
    EXPECT_EQ(animator().playing(), "Pulse");
    stage.runtime.set_time_scale(1.0f);
    // The peak comes 0.2 s after the restart, as in an unpaused run, so none of the paused second
    // counted towards the clip.
    seconds(0.2f);
    EXPECT_NEAR(star().local_scale().x, 1.5f, 1e-3f);
}

TEST_F(Animation, AnUnscaledControllerPlaysWhileTimeStandsStill) {
    stage.runtime.set_time_scale(0.0f);
    animator().set_trigger("Pulse");
    // Both objects get the same trigger under the same stopped clock; what differs is their
    // controller, and this one runs on unscaled time.
    animator("@menu").set_trigger("Pulse");
    seconds(0.2f);
    EXPECT_NEAR(stage.at("@menu").local_scale().x, 1.5f, 1e-3f);
    EXPECT_EQ(star().local_scale(), (Vec3{1, 1, 1})) << "scaled clips still wait";
    seconds(0.25f);
    EXPECT_EQ(stage.at("@menu").local_scale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(animator("@menu").playing(), "");

    // At half speed it keeps the clock on the wall, not the game's.
    stage.runtime.set_time_scale(0.5f);
    animator("@menu").set_trigger("Pulse");
    // At half speed these four frames are 0.1 s of game time but 0.2 s of real time. Reaching the
    // full 1.5 shows that the clip counted the real time.
    seconds(0.2f);
    EXPECT_NEAR(stage.at("@menu").local_scale().x, 1.5f, 1e-3f);
}

TEST_F(Animation, AnOnShownTriggerPlaysEachTimeTheObjectComesIntoView) {
    Object& popup = stage.at("@popup");
    // Drops whatever loading the scene may have recorded, so the check below sees just the hidden
    // half second.
    fired();
    seconds(0.5f);
    EXPECT_TRUE(fired().empty()) << "nothing while hidden";
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        popup.set_shown(true);
        seconds(0.2f);
        // The test sets no trigger here, so the clip may start a frame away from the call; the
        // tolerance of 0.1 leaves room for that.
        EXPECT_NEAR(popup.local_scale().x, 1.5f, 0.1f);
        // Runs on well past the clip's end with the popup still in view, so a repeat would turn up
        // as a second record below.
        seconds(0.5f);
        EXPECT_EQ(popup.local_scale(), (Vec3{1, 1, 1}));
        auto f = fired();
        ASSERT_EQ(f.size(), 1u) << "once per showing, not again while in view";
        EXPECT_EQ(f[0].trigger, "Pop");
        popup.set_shown(false);
        // Two frames out of view, so the next round counts as a new showing and must fire again.
        seconds(0.1f);
    }
}

TEST_F(Animation, ANewTriggerCutsTheClipShortAndPutsItsValuesBack) {
    animator().set_trigger("Pulse");
    seconds(0.1f);
    EXPECT_GT(star().local_scale().x, 1.1f);
    animator().set_trigger("Shake");
    // No frame runs between the trigger and this check, so set_trigger itself must undo the
    // half-done pulse. Otherwise the shake would start from, and could leave behind, a swollen
    // scale.
    EXPECT_EQ(star().local_scale(), (Vec3{1, 1, 1}));
    seconds(0.1f);
    EXPECT_NE(star().local_position(), (Vec3{0, 0, 0}));
    seconds(0.3f);
    EXPECT_EQ(star().local_position(), (Vec3{0, 0, 0}));
}

TEST_F(Animation, ColourClipsFadeAndFlashTheTint) {
    animator().set_trigger("Flash");
    seconds(0.1f);
    EXPECT_EQ(image().tint, (Color{1, 0, 0, 1}));
    seconds(0.15f);
    // A flash gives the old tint back when it ends, whereas the fade below keeps its last value.
    EXPECT_EQ(image().tint, (Color{1, 1, 1, 1}));
    animator().set_trigger("FadeOut");
    seconds(0.25f);
    // Halfway through the fade: alpha has gone from 1 to 0.5 in 0.25 s. The next half second runs
    // past the end to show that 0 is kept.
    EXPECT_NEAR(image().tint.a, 0.5f, 1e-3f);
    seconds(0.5f);
    EXPECT_EQ(image().tint.a, 0.0f) << "a fade stays where it ends";
}

TEST_F(Animation, SequencesSwapPicturesShowAndHide) {
    animator().set_trigger("WinStar");
    // Checked before a frame has run, so the picture must be swapped inside set_trigger.
    EXPECT_EQ(image().picture, "star_3") << "the first step applies at once";
    EXPECT_TRUE(stage.at("@glow").shown_self());
    seconds(0.25f);
    EXPECT_FALSE(stage.at("@glow").shown_self()) << "the last step hides the first child";
    EXPECT_EQ(star().local_scale(), (Vec3{1, 1, 1}));

    animator("@hidden").set_trigger("Appear");
    // Again no frame has passed: the clip's first effect reaches the object while it is still
    // hidden, without waiting for an update.
    EXPECT_TRUE(stage.at("@hidden").shown_self()) << "a hidden object can be shown by a clip";
}

TEST_F(Animation, SlidesMoveFromAnOffsetToTheirPlace) {
    animator().set_trigger("SlideIn");
    // The offset is in place as soon as the trigger is set, so the star is not seen at its final
    // place before the slide begins.
    EXPECT_EQ(star().local_position(), (Vec3{-200, 0, 0}));
    seconds(0.25f);
    EXPECT_NEAR(star().local_position().x, -100, 1e-3f);
    seconds(0.3f);
    EXPECT_EQ(star().local_position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST(Controllers, BadClipsAreRefusedWithThePlaceAndTheReason) {
    struct Case {
        const char* clip;
        const char* error;
    };
    // Paths start with the "/x" passed to parse_clip, and list positions count from 0: in the last
    // case the good "show" is step 0, so the bad "pic" is reported at /x/steps/1/type.
    for (Case c : {Case{R"({"type": "pulse", "scael": 2})", "/x/scael: not a key of a pulse clip"},
                   Case{R"({"type": "spin"})", "/x/type: unknown clip type \"spin\""},
                   Case{R"({"duration": 1})", "/x: a clip is an object with a \"type\""},
                   Case{R"({"type": "fade", "to": "zero"})", "/x/to: expected a number"},
                   Case{R"({"type": "flash"})", "/x/color: a flash needs a colour"},
                   Case{R"({"type": "slide", "to": [1]})", "/x/to: expected [x, y]"},
                   Case{R"({"type": "wait", "child": [-1]})", "/x/child: expected a list"},
                   Case{R"({"type": "sequence", "steps": [{"type": "show"}, {"type": "pic"}]})",
                        "/x/steps/1/type: unknown clip type"}}) {
        SCOPED_TRACE(c.clip);
        AnimClip clip;
        std::string error;
        EXPECT_FALSE(parse_clip(nlohmann::json::parse(c.clip), "/x", clip, error));
        // Looks for the expected text anywhere in the message, so the parser may add detail after
        // it.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(Controllers, AControllerClockAndOnShownTriggerAreChecked) {
    const auto dir = std::filesystem::temp_directory_path() / "saltarin_anim_settings";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* settings;
        bool unscaled;
        const char* error;  // nullptr: loads
    };
    // Each setting is spliced into a file whose one trigger is Pop. "Pop" is therefore a valid
    // on_shown, while "Pip" names no trigger and 3 is not a name.
    for (Case c :
         {Case{R"("time": "scaled")", false, nullptr}, Case{R"("time": "unscaled")", true, nullptr},
          Case{R"("time": "real")", false, "/time: expected"},
          Case{R"("time": 1)", false, "/time: expected"},
          Case{R"("on_shown": "Pop")", false, nullptr},
          Case{R"("on_shown": "Pip")", false, "/on_shown: expected the name"},
          Case{R"("on_shown": 3)", false, "/on_shown: expected the name"}}) {
        SCOPED_TRACE(c.settings);
        const auto file = dir / "settings.json";
        // The stream is a temporary, destroyed at the end of this statement; that flushes and
        // closes the file before load_controller reads it.
        std::ofstream(file) << "{" << c.settings << R"(, "triggers": {"Pop": {"type": "pulse"}}})";
        std::string error;
        auto controller = load_controller(file, error);
        ASSERT_EQ(bool(controller), c.error == nullptr) << error;
        if (controller)
            EXPECT_EQ(controller->unscaled_time, c.unscaled);
        else
            EXPECT_NE(error.find(std::string("settings.json: ") + c.error), std::string::npos)
                << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(Controllers, TheGameControllersLoadAndAnswerEveryTriggerTheGameFires) {
    std::set<std::string> triggers;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SALTARIN_DATA_DIR) + "/anim")) {
        SCOPED_TRACE(entry.path().string());
        std::string error;
        auto c = load_controller(entry.path(), error);
        ASSERT_TRUE(c) << error;
        for (const auto& [name, clip] : c->clips) {
            // Names from the whole folder go into one set, so the check below asks that some
            // controller answers a trigger, not that a particular object does.
            triggers.insert(name);
            EXPECT_LE(clip.length(), 1.0f) << name << ": motion stays small and brief";
        }
    }
    for (const char* t :
         {"EstrellaCogida", "PerderCorazon", "GanarCorazon", "BajarMovimientosTrigg",
          "BajarMovimientosCriticosTrigg", "MuelleSaltarinTrigg", "SacarPremioCofreTrigg",
          "MonedasInsuficientes", "FaltaDeLlavesGeneral", "SinLlavesCofreVibrar", "AbrirCofre",
          "SubirMovimientos"})
        EXPECT_TRUE(triggers.count(t)) << t;
}

}  // namespace
}  // namespace eng::test
