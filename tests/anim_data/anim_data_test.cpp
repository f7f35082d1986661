// The shipped animation controllers against the shipped levels: a trigger the game fires on an
// object without a controller, or with a controller that has no clip for it, shows nothing.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/anim/anim_library.hpp"
#include "engine/anim/animator.hpp"
#include "engine/render/picture_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/level/controlador_juego.hpp"
#include "tests/level/scenario_harness.hpp"

namespace {

namespace fs = std::filesystem;
using scenario::Harness;

// The build has to define SALTARIN_DATA_DIR as a string naming the data folder.
const fs::path kData = SALTARIN_DATA_DIR;

// Takes only the .json files directly inside anim. A directory iterator gives no set order, so
// sorting keeps failures in the same order from one machine to the next.
std::vector<fs::path> controller_files() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kData / "anim"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every picture a clip swaps to, with the clip's place for messages.
void pictures_of(const eng::AnimClip& clip, const std::string& where,
                 std::vector<std::pair<std::string, std::string>>& out) {
    if (clip.type == eng::AnimClip::Type::Picture) out.emplace_back(clip.picture, where);
    // A part is a clip itself and may have parts of its own, so the search goes down through all
    // levels. The place passed along stays that of the outermost clip.
    for (const auto& p : clip.parts) pictures_of(p, where, out);
}

// Goes through every controller file, whether or not a level uses it. An unknown picture is
// reported with its file and trigger, and the loop goes on, so one run lists them all.
TEST(AnimData, EveryControllerLoadsAndSwapsOnlyToKnownPictures) {
    eng::Log log;
    eng::PictureLibrary pictures;
    ASSERT_EQ(pictures.load_dir(kData / "pictures", log), 0);
    auto files = controller_files();
    // Without this, a folder holding no controllers would let the test pass with nothing checked.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        std::string error;
        auto c = eng::load_controller(file, error);
        // Ends the test when a controller does not load, since the lines below read through c.
        ASSERT_NE(c, nullptr) << error;
        EXPECT_FALSE(c->clips.empty()) << file;
        std::vector<std::pair<std::string, std::string>> used;
        for (const auto& [trigger, clip] : c->clips) {
            pictures_of(clip, file.filename().string() + " " + trigger, used);
            // Motion stays brief: nothing keeps the player waiting on a counter.
            EXPECT_LE(clip.length(), 0.6f) << file << " " << trigger;
        }
        for (const auto& [picture, where] : used)
            EXPECT_NE(pictures.find(picture), nullptr) << where << ": no picture " << picture;
    }
}

// The clip the object's animator plays for `trigger`, or a failure saying why there is none.
const eng::AnimClip* clip_for(eng::Object* o, const std::string& trigger, const std::string& who) {
    // Each missing link records a failure of its own and returns null instead of ending the test,
    // so the callers carry on with the next object. Both of them ignore the returned clip; the
    // recorded failures are what counts.
    if (!o) {
        ADD_FAILURE() << who << " is not wired to an object";
        return nullptr;
    }
    auto* a = o->get<eng::Animator>();
    // An empty name is caught before it becomes a path, where it would give a file called just
    // .json.
    if (!a || a->controller.empty()) {
        ADD_FAILURE() << who << " (" << o->path() << ") has no animator with a controller";
        return nullptr;
    }
    std::string error;
    auto c = eng::load_controller(kData / "anim" / (a->controller + ".json"), error);
    if (!c) {
        ADD_FAILURE() << who << ": " << error;
        return nullptr;
    }
    const eng::AnimClip* clip = c->clip(trigger);
    EXPECT_NE(clip, nullptr) << who << " (" << o->path() << "): controller " << a->controller
                             << " has no clip for " << trigger;
    return clip;
}

// Gives null for a reference that is not wired, which clip_for then reports under the field's
// name; reading the object straight through it would crash the test instead.
template <class T>
eng::Object* owner(const eng::Ref<T>& r) {
    T* c = r.get();
    return c ? &c->object() : nullptr;
}

class LevelTriggers : public ::testing::TestWithParam<const char*> {};

// Starts from the objects the loaded level really wires to the game, so a missing reference shows
// up as well as a missing clip. No trigger is fired: each is only looked up in the controller
// named by the object's animator.
TEST_P(LevelTriggers, EveryObjectTheGameAnimatesHasAClipForItsTriggers) {
    Harness h;
    ASSERT_TRUE(h.load(GetParam()));
    auto* j = game::ControladorJuego::sharedInstance.get();
    ASSERT_NE(j, nullptr);
    struct Case {
        eng::Object* object;
        const char* who;
        std::vector<std::string> triggers;
    };
    const std::vector<std::string> moves = {"BajarMovimientosTrigg",
                                            "BajarMovimientosCriticosTrigg", "SubirMovimientos"};
    const std::vector<std::string> heart = {"PerderCorazon", "GanarCorazon"};
    std::vector<Case> cases = {
        {owner(j->numeroMovimientosTxt), "numeroMovimientosTxt", moves},
        {owner(j->numeroLlavesTxt), "numeroLlavesTxt", {"FaltaDeLlavesGeneral"}},
        {owner(j->textoMonedasPause), "textoMonedasPause", {"MonedasInsuficientes"}},
        {owner(j->estrella1), "estrella1", {"EstrellaCogida"}},
        {owner(j->estrella2), "estrella2", {"EstrellaCogida"}},
        {owner(j->estrella3), "estrella3", {"EstrellaCogida"}},
        {owner(j->corazon1), "corazon1", heart},
        {owner(j->corazon2), "corazon2", heart},
        {owner(j->corazon3), "corazon3", heart},
        {owner(j->corazon4), "corazon4", heart},
        {owner(j->corazon5), "corazon5", heart},
    };
    // The chests of the chest panel: whatever its buttons open.
    int prize_chests = 0;
    // The chests of the panel are found through the buttons that call AbrirCofreVictoria, whose
    // argument is the chest to open. Chests and springs standing in the level are found by their
    // tag, and a level without them simply adds no cases.
    h.rt().for_each_object([&](eng::Object& o) {
        auto* b = o.get<eng::Button>();
        if (b && b->method == "ControladorJuego.AbrirCofreVictoria") {
            cases.push_back(
                {b->argument.get(), "a chest of the chest panel", {"SacarPremioCofreTrigg"}});
            ++prize_chests;
        }
        if (o.tag() == "Cofre")
            cases.push_back({&o, "a chest", {"SinLlavesCofreVibrar", "AbrirCofre"}});
        if (o.tag() == "MuelleSaltarin") cases.push_back({&o, "a spring", {"MuelleSaltarinTrigg"}});
    });
    // Guards the search itself: if the method's name changed, no button would match and the
    // panel's chests would go unchecked without a failure.
    EXPECT_EQ(prize_chests, 3);
    for (const auto& c : cases)
        for (const auto& t : c.triggers) clip_for(c.object, t, c.who);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTriggers, ::testing::Values("1", "2"));

// Chests, springs and levers come in later levels: their templates placed on their own.
TEST(AnimData, ElementTemplatesHaveClipsForTheirTriggers) {
    struct Case {
        const char* tmpl;
        std::vector<std::string> triggers;
    };
    const std::vector<Case> cases = {{"chest", {"SinLlavesCofreVibrar", "AbrirCofre"}},
                                     {"spring", {"MuelleSaltarinTrigg"}},
                                     {"lever", {"ActivarPalanca", "DesactivarPalanca"}}};
    for (const auto& c : cases) {
        // A new Harness for each template, so the scene holds that one object under the id it and
        // nothing is left from the round before.
        Harness h;
        eng::Json scene = {
            {"objects", {{{"template", c.tmpl}, {"id", "it"}, {"position", {0, 0}}}}}};
        ASSERT_TRUE(h.load_text("templates", scene.dump()));
        for (const auto& t : c.triggers) clip_for(&h.object("it"), t, c.tmpl);
    }
}

// Apart from the one on the last heart, these tests fire triggers straight at the animators,
// without the game's logic. They let the clip run and then check the picture, tint, scale or
// position it leaves behind.
class TopPanelLooks : public ::testing::Test {
  protected:
    // Animators under a hidden panel stand still, as in the game: play the countdown out so the
    // top panel is on screen.
    void SetUp() override {
        ASSERT_TRUE(h.load("1"));
        h.wait(5.05f);
        // An animator under a hidden panel would not move, and the tests would then fail on
        // pictures and colours with no hint of the cause.
        ASSERT_TRUE(h.object("furniture/top_panel").shown());
    }
    eng::Image& image(const char* id) { return h.get<eng::Image>(id); }
    void fire(const char* id, const char* trigger) {
        h.get<eng::Animator>(id).set_trigger(trigger);
    }
    // Long enough for any clip of data/anim.
    void play_out() { h.wait(0.7f); }
    Harness h;
};

TEST_F(TopPanelLooks, ATakenStarFillsItsSlotAndSettlesBack) {
    EXPECT_EQ(image("furniture/star1").picture, "icon_star_empty");
    EXPECT_EQ(image("furniture/star2").picture, "icon_star_empty");
    fire("furniture/star1", "EstrellaCogida");
    // The 0.7 s outlast the 0.6 s that the controller test allows a clip, so what is checked from
    // here on is the clip's final state.
    play_out();
    EXPECT_EQ(image("furniture/star1").picture, "icon_star_full");
    // Compared exactly, so the clip has to finish on a scale of 1 and not merely near it.
    EXPECT_EQ(h.object("furniture/star1").local_scale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(image("furniture/star2").picture, "icon_star_empty") << "only the slot fired on";
    EXPECT_EQ(h.get<eng::Animator>("furniture/star1").playing(), "");
}

TEST_F(TopPanelLooks, ALostHeartStaysLostUntilAHeartIsGainedBack) {
    // A copy, because the clip is about to change the tint itself.
    const eng::Color full = image("furniture/heart2").tint;
    fire("furniture/heart2", "PerderCorazon");
    play_out();
    EXPECT_TRUE(h.shown("furniture/heart2")) << "a lost heart keeps its slot";
    EXPECT_EQ(image("furniture/heart2").picture, "icon_heart_lost");
    // The loss shows in two ways, another picture and a lower alpha, and both have to last after
    // the clip has ended.
    EXPECT_LT(image("furniture/heart2").tint.a, full.a);
    EXPECT_EQ(h.object("furniture/heart2").local_scale(), (eng::Vec3{1, 1, 1}));

    // The gain clip has to undo both the picture and the alpha, as nothing else in this test puts
    // them back.
    fire("furniture/heart2", "GanarCorazon");
    play_out();
    EXPECT_EQ(image("furniture/heart2").picture, "icon_heart");
    EXPECT_EQ(image("furniture/heart2").tint.a, full.a);
    EXPECT_EQ(h.object("furniture/heart2").local_scale(), (eng::Vec3{1, 1, 1}));
}

// The gain comes 0.1 s into the loss, when tint and scale may be part of the way. The heart must
// still end full, which would fail if the loss went on running underneath or if the gain took the
// half-faded look as its starting point to return to.
TEST_F(TopPanelLooks, AHeartGainedMidLossComesBackWhole) {
    const eng::Color full = image("furniture/heart1").tint;
    fire("furniture/heart1", "PerderCorazon");
    h.wait(0.1f);
    fire("furniture/heart1", "GanarCorazon");
    play_out();
    EXPECT_EQ(image("furniture/heart1").picture, "icon_heart");
    EXPECT_EQ(image("furniture/heart1").tint.a, full.a);
    EXPECT_EQ(h.object("furniture/heart1").local_scale(), (eng::Vec3{1, 1, 1}));
}

// Two lost lives end the game on level 1, with heart1 the last to go. The panel comes only after
// kRetrasoDerrota, and the loss clip has to fit into that delay: the panel sets the time scale to
// 0, and a clip still playing would stay frozen behind it.
TEST_F(TopPanelLooks, TheLastHeartLooksLostBeforeTheDefeatCardStopsTime) {
    auto& juego = *game::ControladorJuego::sharedInstance.get();
    juego.RestarVida();
    juego.RestarVida();
    h.wait(game::ControladorJuego::kRetrasoDerrota + 0.1f);
    ASSERT_TRUE(h.shown("furniture/panel_defeat"));
    ASSERT_EQ(h.rt().time_scale(), 0.0f);
    EXPECT_EQ(image("furniture/heart1").picture, "icon_heart_lost");
    EXPECT_EQ(h.object("furniture/heart1").local_scale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(h.get<eng::Animator>("furniture/heart1").playing(), "") << "frozen mid-clip";
}

// heart4 is hidden when the level starts, so the gain clip has to show the object as well as set
// its picture.
TEST_F(TopPanelLooks, AHiddenHeartIsShownWhenGained) {
    ASSERT_FALSE(h.shown("furniture/heart4"));
    fire("furniture/heart4", "GanarCorazon");
    play_out();
    EXPECT_TRUE(h.shown("furniture/heart4"));
    EXPECT_EQ(image("furniture/heart4").picture, "icon_heart");
}

TEST_F(TopPanelLooks, CountersFlashAndShakeBackToTheirPlace) {
    struct Case {
        const char* id;
        const char* trigger;
    };
    for (const Case& c : {Case{"furniture/moves_text", "BajarMovimientosCriticosTrigg"},
                          Case{"furniture/moves_text", "SubirMovimientos"},
                          Case{"furniture/keys_text", "FaltaDeLlavesGeneral"},
                          Case{"furniture/pause_coins", "MonedasInsuficientes"}}) {
        eng::Object& o = h.object(c.id);
        // The pause card, as the pause button opens it.
        h.object("furniture/panel_pause").set_shown(true);
        // Colour and position are copied before the trigger is fired, so the end is compared with
        // where this counter really stood and not with fixed numbers.
        const eng::Color before = h.get<eng::Text>(c.id).color;
        const eng::Vec3 at = o.local_position();
        fire(c.id, c.trigger);
        // Stops part of the way through the clip, while the flash is still to be seen.
        h.wait(0.15f);
        eng::Color mid = h.get<eng::Text>(c.id).color;
        // A flash may change any one of the three channels, so this fails only when red, green and
        // blue are all as before. Alpha is not looked at.
        EXPECT_FALSE(mid.r == before.r && mid.g == before.g && mid.b == before.b)
            << c.id << " " << c.trigger << ": no flash";
        play_out();
        EXPECT_EQ(h.get<eng::Text>(c.id).color, before) << c.id << " " << c.trigger;
        EXPECT_EQ(o.local_position(), at) << c.id << " " << c.trigger;
        EXPECT_EQ(o.local_scale(), (eng::Vec3{1, 1, 1})) << c.id << " " << c.trigger;
    }
}

TEST_F(TopPanelLooks, AnOpenedPanelChestShowsItsPrize) {
    ASSERT_FALSE(h.shown("furniture/chest_b_prize"));
    // Opened by hand, since chest_b's animator would stand still under a hidden panel.
    h.object("furniture/panel_chests").set_shown(true);
    fire("furniture/chest_b", "SacarPremioCofreTrigg");
    play_out();
    EXPECT_EQ(image("furniture/chest_b").picture, "chest_open");
    EXPECT_TRUE(h.shown("furniture/chest_b_prize"));
    // The position is relative to the prize's parent: the clip has to leave it exactly 77 units up
    // from there.
    EXPECT_EQ(h.object("furniture/chest_b_prize").local_position(), (eng::Vec3{0, 77, 0}));
    // The clip must reach only the prize of the chest it was fired on.
    EXPECT_FALSE(h.shown("furniture/chest_a_prize"));
}

}  // namespace
