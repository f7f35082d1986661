// Scenario tests of the first tutorial's pages and of level 2's explanation panel.
#include <gtest/gtest.h>

#include "game/level/controlador_juego.hpp"
#include "game/level/movimiento_bola.hpp"
#include "game/menus/tutorial_1.hpp"
#include "tests/level/level_fixtures.hpp"
#include "tests/level/scenario_harness.hpp"

namespace {

using scenario::Harness;

constexpr const char* kButtons[] = {"tut_btn_up_left", "tut_btn_down_left", "tut_btn_up_right",
                                    "tut_btn_down_right"};

// What one step of the tutorial shows; buttons stands for all four direction buttons together.
struct Page {
    int text;  // the one text shown
    bool buttons, arrow, top_panel;
};

// Steps count from 0 and texts from 1, so step 2 shows text 3. The direction buttons belong to the
// second page only and the arrow to the third only, while the top panel stays on from the third
// page to the last.
TEST(FirstTutorial, NextPagesThroughFourTextsThenStartsLevel1) {
    const Page pages[] = {
        {1, false, false, false},
        {2, true, false, false},
        {3, false, true, true},
        {4, false, false, true},
    };
    Harness h;
    ASSERT_TRUE(h.load("Tutorial1"));
    h.frames(1);
    for (int step = 0; step < 4; ++step) {
        const Page& p = pages[step];
        SCOPED_TRACE(testing::Message() << "step " << step);
        EXPECT_EQ(h.field("tutorial", "estadoTutorial"), step);
        for (int t = 1; t <= 4; ++t)
            EXPECT_EQ(h.shown("tut_text" + std::to_string(t)), t == p.text) << "text " << t;
        for (const char* b : kButtons) EXPECT_EQ(h.shown(b), p.buttons) << b;
        EXPECT_EQ(h.shown("tut_moves_arrow"), p.arrow);
        EXPECT_EQ(h.shown("tut_top_panel"), p.top_panel);
        // The press on the last page leaves the tutorial instead of turning a page, so it is made
        // after the loop, where its effects are checked.
        if (step < 3) {
            ASSERT_TRUE(h.press("tut_next"));
            h.frames(1);
            EXPECT_EQ(h.rt().scene_name(), "Tutorial1");
        }
    }
    // Paging alone must not mark the tutorial as seen, or a player who quits halfway would skip it
    // at the next launch.
    EXPECT_FALSE(h.store().has("TutorialVisto"));
    ASSERT_TRUE(h.press("tut_next"));
    EXPECT_EQ(h.store().get_int("TutorialVisto"), 1);
    h.frames(1);
    EXPECT_EQ(h.rt().scene_name(), "1");
    EXPECT_TRUE(h.log_errors().empty());
}

// No frame runs between the presses, so the load is still pending and the button still answers.
// The fifth press repeats the last step, storing TutorialVisto again and asking for the same
// level, and the step stays at 3 instead of running on to 4.
TEST(FirstTutorial, AFifthPressBeforeTheLoadAsksForLevel1Again) {
    Harness h;
    ASSERT_TRUE(h.load("Tutorial1"));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(h.press("tut_next"));
    std::size_t before = h.store().written.size();
    ASSERT_TRUE(h.press("tut_next"));
    EXPECT_EQ(h.rt().requested_scene(), "1");
    EXPECT_EQ(
        std::vector<std::string>(h.store().written.begin() + long(before), h.store().written.end()),
        std::vector<std::string>{"TutorialVisto"});
    EXPECT_EQ(h.field("tutorial", "estadoTutorial"), 3);
    h.frames(1);
    EXPECT_EQ(h.rt().scene_name(), "1");
}

// The valid steps are 0 to 3. From 7 a press must not turn a page, ask for a scene or record the
// tutorial as seen.
TEST(FirstTutorial, AStepOutsideTheSequenceDoesNothing) {
    Harness h;
    ASSERT_TRUE(h.load("Tutorial1"));
    h.get<game::Tutorial_1>("tutorial").estadoTutorial = 7;
    ASSERT_TRUE(h.press("tut_next"));
    EXPECT_TRUE(h.shown("tut_text1"));
    EXPECT_EQ(h.rt().requested_scene(), "");
    EXPECT_FALSE(h.store().has("TutorialVisto"));
}

// The countdown waits for the panel; closing it starts the ordinary five seconds.
void expect_panel_holds_countdown(Harness& h, const std::string& panel, const std::string& close) {
    // The shared instance belongs to the loaded level, so this helper can be called only after a
    // load has succeeded.
    auto& bola = *game::MovimientoBola::sharedInstance.get();
    EXPECT_TRUE(h.shown(panel));
    // Longer than the whole countdown, so one that ignored the panel would have finished by now.
    h.wait(8.0f);
    EXPECT_FALSE(bola.partidaEnMarcha);
    EXPECT_FALSE(h.shown("furniture/countdown_panel"));
    ASSERT_TRUE(h.press(close));
    EXPECT_FALSE(h.shown(panel));
    EXPECT_TRUE(h.shown("furniture/countdown_panel"));
    // The two waits bracket the five seconds: at 4.9 play has not begun, and at 5.05 it has. Any
    // of the 8 seconds spent behind the panel being counted would start it too early.
    h.wait(4.9f);
    EXPECT_FALSE(bola.partidaEnMarcha);
    h.wait(0.15f);
    EXPECT_TRUE(bola.partidaEnMarcha);
    EXPECT_FALSE(h.shown("furniture/countdown_panel"));
}

TEST(LevelTwoPanel, HoldsTheCountdownUntilClosed) {
    Harness h;
    ASSERT_TRUE(h.load("2"));
    // Already set once the load returns, before any frame has run.
    EXPECT_TRUE(game::ControladorJuego::sharedInstance.get()->tutorialActivo);
    expect_panel_holds_countdown(h, "tutorial2_panel", "tutorial2_close");
    EXPECT_TRUE(h.log_errors().empty());
}

// The hold must not depend on the order of objects in the scene: here the panel's component
// precedes the controller whose countdown it has to stop.
TEST(LevelTwoPanel, HoldsTheCountdownWhenPlacedBeforeTheLevelController) {
    // The fixture places its extra objects before the furniture and its level controller.
    eng::Json panel = eng::Json::parse(R"([
      {"id": "explain", "components": [{"type": "Tutorial_2", "panelTutorial2": "@explain_panel"}],
       "children": [{"id": "explain_panel",
                     "children": [{"id": "explain_close", "components": [
                       {"type": "Button", "target": "@explain",
                        "method": "Tutorial_2.QuitarTutorialNivel2"}]}]}]}
    ])");
    Harness h;
    ASSERT_TRUE(h.load_text("2", scenario::fixture_level(panel)));
    expect_panel_holds_countdown(h, "explain_panel", "explain_close");
}

// With no panel to wait for, the countdown is up as soon as the level has loaded.
TEST(LevelTwoPanel, OtherLevelsCountDownAtOnce) {
    Harness h;
    ASSERT_TRUE(h.load("1"));
    EXPECT_FALSE(game::ControladorJuego::sharedInstance.get()->tutorialActivo);
    EXPECT_TRUE(h.shown("furniture/countdown_panel"));
}

}  // namespace
