// Scenario tests of the start screen: the launch routing, its buttons and its two links.
#include <optional>

#include <gtest/gtest.h>

#include "engine/platform/browser.hpp"
#include "game/menus/controlador_inicio.hpp"
#include "game/menus/escenas.hpp"
#include "tests/level/scenario_harness.hpp"
#include "tests/level/staged_data.hpp"

namespace {

using scenario::Harness;
using scenario::StagedData;
using Stored = std::optional<std::int32_t>;

// An empty value leaves the key absent, which is a different starting state from a stored 0.
void put(Harness& h, const char* key, Stored value) {
    if (value) h.store().set_int(key, *value);
}

// Asks has() first, so that a missing key comes back as nullopt and cannot be mistaken for a
// number.
Stored stored(Harness& h, const char* key) {
    return h.store().has(key) ? Stored(h.store().get_int(key)) : std::nullopt;
}

// The scene the game is in once the frame that asked for a load is over.
std::string after_a_frame(Harness& h) {
    h.frames(1);
    return h.rt().scene_name();
}

// The two stored values a launch starts from, nullopt meaning that the key was never written.
struct Launch {
    Stored juegoIniciado;
    Stored tutorialVisto;
    const char* scene;  // where the launch ends up
};

// Only exactly 1 in JuegoIniciado gets past the start screen; a missing key, 0 and 2 all wait
// there. After that any nonzero TutorialVisto, such as 7, leads to the map, while a missing key or
// 0 leads to the tutorial.
TEST(StartScreen, LaunchRoutingByTermsAndTutorial) {
    const Launch cases[] = {
        {std::nullopt, std::nullopt, "Inicio"},
        {std::nullopt, 1, "Inicio"},
        {0, std::nullopt, "Inicio"},
        {0, 1, "Inicio"},
        {2, 1, "Inicio"},
        {1, std::nullopt, "Tutorial1"},
        {1, 0, "Tutorial1"},
        {1, 1, "MapaNiveles"},
        {1, 7, "MapaNiveles"},
    };
    StagedData data({"MapaNiveles", "Tutorial1"});
    for (const Launch& c : cases) {
        // A missing key is labelled -1, a value that none of the cases stores.
        SCOPED_TRACE(testing::Message() << "JuegoIniciado " << c.juegoIniciado.value_or(-1)
                                        << ", TutorialVisto " << c.tutorialVisto.value_or(-1));
        Harness h(data.dir());
        put(h, "JuegoIniciado", c.juegoIniciado);
        put(h, "TutorialVisto", c.tutorialVisto);
        // Taken after the setup above, so that only the launch's own writes are compared.
        std::size_t before = h.store().written.size();
        ASSERT_TRUE(h.load("Inicio"));
        EXPECT_EQ(after_a_frame(h), c.scene);
        std::vector<std::string> written(h.store().written.begin() + long(before),
                                         h.store().written.end());
        // Ending up in Inicio means that the launch was not routed on and is waiting for the
        // terms.
        bool waiting = std::string(c.scene) == "Inicio";
        // Waiting for the terms writes the starting hearts, on every such launch; passing
        // through writes nothing.
        EXPECT_EQ(written, waiting ? std::vector<std::string>{"CorazonesIniciales"}
                                   : std::vector<std::string>{});
        if (waiting) {
            EXPECT_EQ(h.store().get_int("CorazonesIniciales"), 2);
        }
        // The launch must not accept the terms by itself, so a key that was absent has to be
        // absent still.
        EXPECT_EQ(stored(h, "JuegoIniciado"), c.juegoIniciado);
    }
}

// The stored progress before a press, the scene it leads to, and JuegoIniciado as it must stand
// after it.
struct Press {
    const char* button;
    Stored tutorialVisto;
    Stored ultimoNivelSuperado;
    const char* scene;
    Stored juegoIniciado;  // afterwards
};

// Without TutorialVisto every button leads to the tutorial, even when level 4 is already beaten.
// With it, play opens the level after the last one beaten, 4 giving 5 and no record giving 1.
// Accepting the terms routes like the map button but also stores 1 in JuegoIniciado.
TEST(StartScreen, ButtonsRouteByTutorialAndLastLevel) {
    const Press cases[] = {
        {"btn_play", std::nullopt, 4, "Tutorial1", std::nullopt},
        {"btn_play", 1, 4, "5", std::nullopt},
        {"btn_play", 1, std::nullopt, "1", std::nullopt},
        {"btn_map", std::nullopt, std::nullopt, "Tutorial1", std::nullopt},
        {"btn_map", 1, 4, "MapaNiveles", std::nullopt},
        {"terms_accept", std::nullopt, std::nullopt, "Tutorial1", 1},
        {"terms_accept", 1, 4, "MapaNiveles", 1},
    };
    StagedData data({"MapaNiveles", "Tutorial1", "1", "5"});
    for (const Press& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.button << ", TutorialVisto " << c.tutorialVisto.value_or(-1)
                     << ", UltimoNivelSuperado " << c.ultimoNivelSuperado.value_or(-1));
        Harness h(data.dir());
        put(h, "TutorialVisto", c.tutorialVisto);
        put(h, "UltimoNivelSuperado", c.ultimoNivelSuperado);
        // JuegoIniciado is not set up in these cases, so the launch stays on the start screen and
        // its buttons can be pressed.
        ASSERT_TRUE(h.load("Inicio"));
        h.frames(1);
        ASSERT_TRUE(h.press(c.button));
        EXPECT_EQ(after_a_frame(h), c.scene);
        EXPECT_EQ(stored(h, "JuegoIniciado"), c.juegoIniciado);
        EXPECT_TRUE(h.log_errors().empty());
    }
}

// The second list names scenes kept out of the staged data. With level 30 beaten play wants 31,
// finds no such scene and falls back to the map without logging an error.
TEST(StartScreen, PlayPastTheLastBuiltLevelGoesToTheMap) {
    StagedData data({"MapaNiveles"}, {"31"});
    Harness h(data.dir());
    h.store().set_int("TutorialVisto", 1);
    h.store().set_int("UltimoNivelSuperado", 30);
    ASSERT_TRUE(h.load("Inicio"));
    ASSERT_TRUE(h.press("btn_play"));
    // Read before the frame runs, while the start screen and its controller are still loaded.
    EXPECT_EQ(h.get<game::ControladorInicio>("start").ultimoNivelSuperado, 30);
    EXPECT_EQ(after_a_frame(h), "MapaNiveles");
    EXPECT_TRUE(h.log_errors().empty());
}

// With the map missing as well there is nowhere to fall back to, so the game stays where it is.
// The single error names level 31, the scene that was wanted first, and not the map.
TEST(StartScreen, WithoutTheMapPlayPastTheLastLevelStaysAndSaysWhy) {
    StagedData data({}, {"MapaNiveles", "31"});
    Harness h(data.dir());
    h.store().set_int("TutorialVisto", 1);
    h.store().set_int("UltimoNivelSuperado", 30);
    ASSERT_TRUE(h.load("Inicio"));
    ASSERT_TRUE(h.press("btn_play"));
    EXPECT_EQ(after_a_frame(h), "Inicio");
    // An ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(h.log_errors().size(), 1u);
    EXPECT_NE(h.log_errors()[0].find("'31' does not exist"), std::string::npos);
}

TEST(StartScreen, LinksOpenTheirPagesAndChangeNothing) {
    Harness h;
    ASSERT_TRUE(h.load("Inicio"));
    auto& browser = *h.rt().service<eng::Browser>();
    // Discards whatever loading may have opened, so that the list below holds the two presses
    // alone, in their order.
    browser.take();
    std::size_t before = h.store().written.size();
    ASSERT_TRUE(h.press("terms_link"));
    ASSERT_TRUE(h.press("privacy_link"));
    EXPECT_EQ(after_a_frame(h), "Inicio");
    EXPECT_EQ(browser.take(), (std::vector<std::string>{"https://saltarin.example/terminos",
                                                        "https://saltarin.example/privacidad"}));
    EXPECT_EQ(h.store().written.size(), before);

    // Addresses given at launch win over the scene's.
    game::Direcciones given{"https://terms.test/t", "", ""};
    // Provided after the scene has loaded and used without reloading it, so the addresses have to
    // be looked up at the press. The runtime is handed a pointer to a local, which is why the last
    // line of the test withdraws it before that local goes out of scope.
    h.rt().provide<game::Direcciones>(&given);
    ASSERT_TRUE(h.press("terms_link"));
    ASSERT_TRUE(h.press("privacy_link"));
    EXPECT_EQ(browser.take(), (std::vector<std::string>{"https://terms.test/t",
                                                        "https://saltarin.example/privacidad"}));
    h.rt().provide<game::Direcciones>(static_cast<game::Direcciones*>(nullptr));
}

// A file address, a web address containing a space and a script are each refused at the press: no
// page opens, one error is logged for each, and the scene stays.
TEST(StartScreen, AnAddressThatIsNotAWebPageIsRefused) {
    Harness h;
    ASSERT_TRUE(h.load("Inicio"));
    auto& browser = *h.rt().service<eng::Browser>();
    browser.take();
    for (const char* bad : {"file:///etc/passwd", "https://x.test/a b", "javascript:alert(1)"}) {
        // Set on the live controller and not through scene data, so it is the press that has to
        // catch it.
        h.get<game::ControladorInicio>("start").direccionTerminos = bad;
        ASSERT_TRUE(h.press("terms_link"));
    }
    EXPECT_TRUE(browser.take().empty());
    EXPECT_EQ(h.log_errors().size(), 3u);
    EXPECT_EQ(h.rt().scene_name(), "Inicio");
}

// Each press flips the sound, and the icon and the stored AudioActivo have to agree: 0 with the
// off icon, 1 with the on icon.
TEST(StartScreen, OptionsButtonSwitchesSoundAndShowsIt) {
    Harness h;
    ASSERT_TRUE(h.load("Inicio"));
    h.frames(1);
    // Looks the icon up anew on each call, so it also works after the scene has been loaded again.
    auto icon = [&] { return h.field("btn_options_icon", "picture").get<std::string>(); };
    EXPECT_EQ(icon(), "icon_sound_on");
    ASSERT_TRUE(h.press("btn_options"));
    EXPECT_EQ(icon(), "icon_sound_off");
    EXPECT_EQ(h.store().get_int("AudioActivo"), 0);
    ASSERT_TRUE(h.press("btn_options"));
    EXPECT_EQ(icon(), "icon_sound_on");
    EXPECT_EQ(h.store().get_int("AudioActivo"), 1);

    // The setting is read afresh by the next start screen.
    ASSERT_TRUE(h.press("btn_options"));
    // Loading again in the same harness keeps the store, where the third press has left the sound
    // off.
    ASSERT_TRUE(h.load("Inicio"));
    h.frames(1);
    EXPECT_EQ(icon(), "icon_sound_off");
}

}  // namespace
