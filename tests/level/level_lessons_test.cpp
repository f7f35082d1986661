// The lessons the early levels are built around, played headless on their real scenes from the
// start of play: what a player who makes the mistake (or does it well) actually meets.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "apps/level_checker/line.hpp"
#include "engine/core/runtime.hpp"
#include "game/level/controlador_juego.hpp"
#include "game/level/movimiento_bola.hpp"
#include "game/session.hpp"

namespace {

using game::ControladorJuego;
using game::MovimientoBola;

lines::Line line_of(std::vector<lines::Press> presses) {
    lines::Line line;
    line.presses = std::move(presses);
    return line;
}

eng::Vec3 where(lines::LevelPlay& play, const char* id) {
    eng::Object* o = play.session().runtime().find_key(id);
    return o ? o->position() : eng::Vec3{};
}

constexpr float kTeeth = 0.5f + 0.75f;  // the ball's radius and the pit saw's trigger circle

// The kept three-star line of a level (no presses, and a failure, when it cannot be read).
lines::Line kept_three_stars(const char* level) {
    lines::KeptLines kept;
    EXPECT_EQ(lines::read_kept_lines(lines::kept_lines_path(SALTARIN_DATA_DIR, level), kept), "");
    EXPECT_TRUE(kept.three_stars) << "level " << level << " keeps a three-star line";
    return kept.three_stars.value_or(lines::Line{});
}

// Level 3: a ball that drops into the pit is hit by its spikes and thrown up through the teeth
// of the saw hung over it while still invincible, so it loses one heart, not the two that end
// the level.
TEST(LevelLessons, PitSawForgivesTheBallItsSpikesJustHit) {
    lines::LevelPlay play(SALTARIN_DATA_DIR, "3");
    ASSERT_EQ(play.error(), "");
    ControladorJuego& juego = *ControladorJuego::sharedInstance.get();
    MovimientoBola& bola = *MovimientoBola::sharedInstance.get();
    const int hearts = juego.vida;
    // Along the low roof's hurdles to the ground beside the pit, then a roll into it.
    lines::Line line = line_of({{"up_left", 0.7},
                                {"up_left", 0.7},
                                {"up_left", 1.6},
                                {"up_left", 1.6},
                                {"down_left", 0.0}});
    play.play(line, 0, line.presses.size() - 1, lines::HandShift(0), false);
    ASSERT_EQ(juego.vida, hearts) << "nothing hurts on the way to the pit";
    ASSERT_LT(where(play, "ball").x, 4.0f) << "the ball waits beside the pit";
    play.play(line, line.presses.size() - 1, line.presses.size(), lines::HandShift(0), false);

    bool hit = false, through_teeth_invincible = false;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        play.session().runtime().frame(lines::kDt);
        hit = hit || juego.vida < hearts;
        eng::Vec3 b = where(play, "ball"), s = where(play, "pit_saw");
        if (bola.invencible && std::hypot(b.x - s.x, b.y - s.y) < kTeeth)
            through_teeth_invincible = true;
    }
    EXPECT_TRUE(hit) << "the ball fell onto the pit's spikes";
    EXPECT_TRUE(through_teeth_invincible) << "it met the saw's teeth while still invincible";
    EXPECT_EQ(juego.vida, hearts - 1) << "one heart lost, not two";
    EXPECT_GT(where(play, "ball").y, -7.6f) << "thrown out of the pit, not back in";
}

float from_saw(lines::LevelPlay& play) {
    eng::Vec3 b = where(play, "ball"), s = where(play, "pit_saw");
    return std::hypot(b.x - s.x, b.y - s.y);
}

// Plays `line` as the kept-line replays do (no shift), to its end or the final wait, calling
// `each_frame` after every frame.
void play_watching(lines::LevelPlay& play, const lines::Line& line,
                   std::function<void()> each_frame) {
    play.on_frame(std::move(each_frame));
    play.play(line, 0, line.presses.size(), lines::HandShift(0), true);
    play.on_frame(nullptr);
}

// Level 3: the idea star sits in the hung saw's teeth. The kept three-star line takes it with
// the ball the pit's spikes have just thrown up, inside the teeth it entered while invincible,
// and the saw never costs a heart.
TEST(LevelLessons, IdeaStarIsTakenByTheBallThrownThroughTheSaw) {
    const lines::Line line = kept_three_stars("3");
    lines::LevelPlay play(SALTARIN_DATA_DIR, "3");
    ASSERT_EQ(play.error(), "");
    ControladorJuego& juego = *ControladorJuego::sharedInstance.get();
    MovimientoBola& bola = *MovimientoBola::sharedInstance.get();

    int hearts = juego.vida, losses = 0, losses_at_take = -1;
    bool in_teeth = false, entered_invincible = false, taken_in_teeth = false;
    play_watching(play, line, [&] {
        if (juego.vida < hearts) ++losses;
        hearts = juego.vida;
        bool now_in_teeth = from_saw(play) < kTeeth;
        if (now_in_teeth && !in_teeth) entered_invincible = bola.invencible;
        in_teeth = now_in_teeth;
        if (losses_at_take < 0 && !play.session().runtime().find_key("star_idea")) {
            losses_at_take = losses;
            taken_in_teeth = in_teeth && entered_invincible;
        }
    });
    lines::Outcome o = play.outcome();
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.stars, 3);
    EXPECT_EQ(losses_at_take, 1) << "taken after the pit's spikes hit the ball";
    EXPECT_TRUE(taken_in_teeth) << "taken inside the saw's teeth, entered while invincible";
    EXPECT_EQ(losses, 1) << "the spikes' hit is the only one: the saw forgave it";
}

// Level 3: a ball that was not just hit meets the saw's teeth and is thrown back before it
// reaches the idea star, whichever way it comes at it.
TEST(LevelLessons, SawTeethGuardTheIdeaStarFromAPlainApproach) {
    struct Approach {
        const char* what;
        std::vector<lines::Press> presses;
    };
    const Approach approaches[] = {
        {"a jump from the ground beyond the pit",
         {{"up_left", 1.6}, {"up_left", 1.6}, {"down_left", 1.6}, {"up_right", 1.6}}},
        {"a jump from the pit's near rim", {{"up_left", 1.6}, {"up_left", 2.5}, {"up_left", 1.6}}},
        {"a jump from the first ledge",
         {{"up_left", 1.6},
          {"up_left", 1.6},
          {"up_left", 0.7},
          {"up_left", 1.6},
          {"up_right", 1.6}}},
        {"a drop from the first ledge",
         {{"up_left", 1.6},
          {"up_left", 1.6},
          {"up_left", 0.7},
          {"up_left", 1.6},
          {"down_right", 1.6}}},
    };
    for (const Approach& a : approaches) {
        SCOPED_TRACE(a.what);
        lines::LevelPlay play(SALTARIN_DATA_DIR, "3");
        ASSERT_EQ(play.error(), "");
        bool met_teeth = false;
        play_watching(play, line_of(a.presses),
                      [&] { met_teeth = met_teeth || from_saw(play) < kTeeth; });
        EXPECT_TRUE(met_teeth) << "the approach reaches the saw";
        EXPECT_NE(play.session().runtime().find_key("star_idea"), nullptr)
            << "the star is still in the teeth";
    }
}

// Level 4: the kept three-star line takes the key on the way and opens the chest on its detour
// (the chest is never needed to win, so no other check would see it lost).
TEST(LevelLessons, KeptThreeStarLineOpensTheChest) {
    const lines::Line line = kept_three_stars("4");
    lines::LevelPlay play(SALTARIN_DATA_DIR, "4");
    ASSERT_EQ(play.error(), "");
    lines::Outcome o = play.play(line, 0, line.presses.size(), lines::HandShift(0), true);
    EXPECT_TRUE(o.won);
    ControladorJuego& juego = *ControladorJuego::sharedInstance.get();
    EXPECT_EQ(juego.numeroCofresCogidoint, 1) << "the chest was opened";
    EXPECT_EQ(juego.numeroLlavesInt, 0) << "with the level's key";
}

}  // namespace
