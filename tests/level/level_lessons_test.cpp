// The lessons the early levels are built around, played headless on their real scenes from the
// start of play: what a player who makes the mistake (or does it well) actually meets.
#include <cmath>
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

    constexpr float kTeeth = 0.5f + 0.75f;  // the ball's radius and the saw's trigger circle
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

// Level 4: the kept three-star line takes the key on the way and opens the chest on its detour
// (the chest is never needed to win, so no other check would see it lost).
TEST(LevelLessons, KeptThreeStarLineOpensTheChest) {
    lines::KeptLines kept;
    ASSERT_EQ(lines::read_kept_lines(lines::kept_lines_path(SALTARIN_DATA_DIR, "4"), kept), "");
    ASSERT_TRUE(kept.three_stars);
    lines::LevelPlay play(SALTARIN_DATA_DIR, "4");
    ASSERT_EQ(play.error(), "");
    lines::Outcome o = play.play(*kept.three_stars, 0, kept.three_stars->presses.size(),
                                 lines::HandShift(0), true);
    EXPECT_TRUE(o.won);
    ControladorJuego& juego = *ControladorJuego::sharedInstance.get();
    EXPECT_EQ(juego.numeroCofresCogidoint, 1) << "the chest was opened";
    EXPECT_EQ(juego.numeroLlavesInt, 0) << "with the level's key";
}

}  // namespace
