// Scenario tests of the rating prompt after level 10 and of the rating and share panels' flows.
#include <gtest/gtest.h>

#include "engine/platform/browser.hpp"
#include "tests/level/level_fixtures.hpp"
#include "tests/level/scenario_harness.hpp"
#include "tests/level/staged_data.hpp"

namespace {

using scenario::Harness;
using scenario::StagedData;
using Strings = std::vector<std::string>;

// Compared whole with what the browser recorded, so a change to the listing address the game opens
// has to be made here too.
constexpr const char* kListing = "https://saltarin.example/tienda";

// The store's written list gains one key per write, repeats included, so its size at some moment
// marks that moment. This copies the keys from the mark to the end; the mark must come from the
// same harness.
Strings written_since(Harness& h, std::size_t mark) {
    return {h.store().written.begin() + long(mark), h.store().written.end()};
}

// Dereferenced without a check, so the harness has to provide a browser. Its take() hands over the
// pages opened so far and empties the record, which lets a test discard earlier pages before the
// step it checks.
eng::Browser& browser(Harness& h) {
    return *h.rt().service<eng::Browser>();
}

// Level 10 won and its next-level button pressed: the rating panel is up.
void ask_after_level_10(Harness& h) {
    // A failed ASSERT in a helper returns from the helper only, so the calling test carries on and
    // may report further failures that follow from this one.
    ASSERT_TRUE(h.load_text("10", scenario::fixture_level()));
    // Just past the five-second countdown, so that play is under way when the win is called.
    h.wait(5.05f);
    h.call("furniture", "FinalPartidaVictoria");
    ASSERT_TRUE(h.shown("furniture/panel_victory"));
    ASSERT_FALSE(h.shown("furniture/panel_rating"));
    ASSERT_TRUE(h.press("furniture/panel_victory_main"));
    EXPECT_TRUE(h.shown("furniture/panel_rating"));
    // Going on waits for the answer: while the rating panel is up no scene has been asked for yet.
    EXPECT_EQ(h.rt().requested_scene(), "");
}

// One answer to the prompt: the button, the star total stored before the press, the scene it leads
// to and whether it counts as rated.
struct Answer {
    const char* button;
    std::int32_t stars;
    const char* scene;
    bool rated;
};

// Each button is tried on both sides of the 27-star threshold. With 26 stars either answer leads
// to the map, with 27 to level 11; the choice of button decides only whether the page opens and
// Rateado is written.
TEST(RatingPrompt, AnswersAfterLevel10GoOnByTheStarTotal) {
    const Answer cases[] = {
        {"furniture/panel_rating_main", 26, "MapaNiveles", true},
        {"furniture/panel_rating_main", 27, "11", true},
        {"furniture/panel_rating_no", 26, "MapaNiveles", false},
        {"furniture/panel_rating_no", 27, "11", false},
    };
    // Both possible destinations are staged so that the load after the press can succeed.
    StagedData data({"MapaNiveles", "11"});
    for (const Answer& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " with " << c.stars << " stars");
        Harness h(data.dir());
        ask_after_level_10(h);
        // Stored once the panel is already up, so the total has to be read when the answer is
        // pressed.
        h.store().set_int("EstrellasTotales", c.stars);
        // Empties the browser's record, as the mark below does for the writes, so that the checks
        // cover this one press.
        browser(h).take();
        std::size_t mark = h.store().written.size();
        ASSERT_TRUE(h.press(c.button));
        EXPECT_EQ(browser(h).take(), c.rated ? Strings{kListing} : Strings{});
        EXPECT_EQ(written_since(h, mark), c.rated ? Strings{"Rateado"} : Strings{});
        if (c.rated) {
            EXPECT_EQ(h.store().get_int("Rateado"), 1);
        }
        // The press only asks for the scene; the change happens in the frame that follows.
        h.frames(1);
        EXPECT_EQ(h.rt().scene_name(), c.scene);
        EXPECT_TRUE(h.log_errors().empty());
    }
}

// No stored answer silences the prompt: not 0, not the 1 written on rating, not the 2 written on
// declining.
TEST(RatingPrompt, ComesBackEveryTimeLevel10IsWon) {
    for (std::int32_t rateado : {0, 1, 2}) {
        Harness h;
        h.store().set_int("Rateado", rateado);
        ask_after_level_10(h);
    }
}

// After level 9 the same button asks for level 10 directly, with the rating panel left hidden.
TEST(RatingPrompt, OtherLevelsGoOnWithoutIt) {
    StagedData data({"10"});
    Harness h(data.dir());
    ASSERT_TRUE(h.load_text("9", scenario::fixture_level()));
    h.wait(5.05f);
    h.call("furniture", "FinalPartidaVictoria");
    ASSERT_TRUE(h.press("furniture/panel_victory_main"));
    EXPECT_FALSE(h.shown("furniture/panel_rating"));
    h.frames(1);
    EXPECT_EQ(h.rt().scene_name(), "10");
}

// A scene with a rating panel and a share panel wired to a Ratear, as a menu could lay them out.
constexpr const char* kPanels = R"({"objects": [
  {"id": "ratear", "components": [{"type": "Ratear", "panelNoGusta": "@no_gusta",
     "textoPreguntar": "@pregunta", "botonSi": "@si", "botonNo": "@no", "botonOkNo": "@ok_no",
     "botonMasTarde": "@mas_tarde", "panelRatear": "@panel", "panelCompartir": "@compartir"}]},
  {"id": "panel", "children": [
    {"id": "pregunta"}, {"id": "si"}, {"id": "no"}, {"id": "mas_tarde"},
    {"id": "no_gusta", "shown": false}, {"id": "ok_no", "shown": false}]},
  {"id": "compartir"}
]})";

// One sequence of methods called on a fresh panel, with what must be shown, hidden and opened
// after the last of them.
struct Flow {
    std::vector<const char*> ops;
    std::vector<std::int32_t> rateado;  // every value written, in order
    Strings shown, hidden;
    int pages;
};

// Declining swaps the question for the second text inside the same panel, and a further call
// closes it. In that case the two inner objects still count as shown under a hidden parent, so
// shown() answers for the object's own state.
TEST(RatingPanel, FlowsRecordTheAnswers) {
    const Flow flows[] = {
        {{"RatearPanel"}, {1, 1}, {"pregunta"}, {"panel"}, 1},
        {{"noRatear"},
         {2},
         {"panel", "no_gusta", "ok_no"},
         {"pregunta", "si", "no", "mas_tarde"},
         0},
        {{"noRatear", "CerrarPanelDiceNoOK"}, {2}, {"no_gusta", "ok_no"}, {"panel"}, 0},
        {{"MasTarde"}, {0}, {"pregunta", "si"}, {"panel"}, 0},
    };
    for (const Flow& f : flows) {
        SCOPED_TRACE(testing::Message() << f.ops.back() << " after " << f.ops.size() - 1);
        Harness h;
        ASSERT_TRUE(h.load_text("Menu", kPanels));
        browser(h).take();
        for (const char* op : f.ops) h.call("ratear", op);
        // Builds as many copies of the key as there are values: rating expects two, because it
        // writes 1 twice. A write to any other key fails here.
        EXPECT_EQ(h.store().written, Strings(f.rateado.size(), "Rateado"));
        EXPECT_EQ(h.store().values, f.rateado);
        for (const auto& id : f.shown) EXPECT_TRUE(h.shown(id)) << id;
        for (const auto& id : f.hidden) EXPECT_FALSE(h.shown(id)) << id;
        EXPECT_EQ(browser(h).take().size(), std::size_t(f.pages));
        EXPECT_TRUE(h.shown("compartir"));
    }
}

// Sharing and declining both record 1, and only postponing records 0. The rating panel beside it
// has to stay as it was.
TEST(SharePanel, EveryAnswerHidesItAndRecordsIt) {
    const std::pair<const char*, std::int32_t> answers[] = {
        {"compartirPanel", 1}, {"compartirPanelNO", 1}, {"compartirPanelMasTarde", 0}};
    for (auto [op, value] : answers) {
        SCOPED_TRACE(op);
        Harness h;
        ASSERT_TRUE(h.load_text("Menu", kPanels));
        h.call("ratear", op);
        EXPECT_EQ(h.store().written, Strings{"Compartido"});
        EXPECT_EQ(h.store().get_int("Compartido"), value);
        EXPECT_FALSE(h.shown("compartir"));
        EXPECT_TRUE(h.shown("panel"));
    }
    Harness h;
    ASSERT_TRUE(h.load_text("Menu", kPanels));
    // This method by itself neither writes an answer nor hides the panel.
    h.call("ratear", "Compartir");
    EXPECT_TRUE(h.store().written.empty());
    EXPECT_TRUE(h.shown("compartir"));
}

}  // namespace
