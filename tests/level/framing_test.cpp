// Every level scene, in its starting framing at 16:9 and in the map view: nothing that matters
// (ball, enemy, weapon, saw, star, chest, key) lies under the top strip, the pause and map
// buttons or a jump button; and the enemy is on screen as a kept line flips a lever.
#include <filesystem>

#include "apps/level_checker/line.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "game/elements/palanca.hpp"
#include "game/level/movimiento_bola.hpp"
#include "game/menus/tutorial_2.hpp"
#include "tests/level/scenario_harness.hpp"

namespace {

namespace fs = std::filesystem;
using scenario::Harness;

const char* const kMatters[] = {"Pelota", "Enemy", "Armas", "Sierra", "Estrella", "Cofre", "Llave"};

// The furniture that lies over the level: the top strip, the pause and map buttons and the
// jump buttons with their locked slots; only what draws a picture (not the panels holding them).
bool is_hud(const eng::Object& o) {
    if (!o.get<eng::Image>()) return false;
    static const std::string kHud[] = {"top_panel",     "btn_pause",    "btn_map",
                                       "btn_up_left",   "btn_up_right", "btn_down_left",
                                       "btn_down_right"};
    for (const eng::Object* p = &o; p; p = p->parent()) {
        // Ids of placed templates carry the placement's id in front: "furniture/btn_map".
        std::string id = p->id().substr(p->id().rfind('/') + 1);
        for (const std::string& hud : kHud)
            if (id == hud || id == hud + "_locked") return true;
    }
    return false;
}

bool matters(const eng::Object& o) {
    for (const char* tag : kMatters)
        if (o.tag() == tag) return true;
    return false;
}

// The object's pictures (its own and its children's) on screen, in reference pixels.
std::optional<eng::ScreenRect> on_screen(eng::Object& o, const eng::Camera& cam) {
    std::optional<eng::ScreenRect> r;
    auto add = [&](eng::Object& at) {
        const eng::Sprite* s = at.get<eng::Sprite>();
        if (!s) return;
        eng::Vec2 half{s->size.x * std::abs(at.world_scale().x) * 0.5f,
                       s->size.y * std::abs(at.world_scale().y) * 0.5f};
        eng::Vec3 p = at.position();
        eng::Vec3 a = cam.world_to_screen({p.x - half.x, p.y - half.y, 0.0f});
        eng::Vec3 b = cam.world_to_screen({p.x + half.x, p.y + half.y, 0.0f});
        eng::ScreenRect s_rect{{std::min(a.x, b.x), std::min(a.y, b.y)},
                               {std::max(a.x, b.x), std::max(a.y, b.y)}};
        if (!r) {
            r = s_rect;
        } else {
            r->min = {std::min(r->min.x, s_rect.min.x), std::min(r->min.y, s_rect.min.y)};
            r->max = {std::max(r->max.x, s_rect.max.x), std::max(r->max.y, s_rect.max.y)};
        }
    };
    add(o);
    for (eng::Object* c : o.children()) add(*c);
    return r;
}

bool overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// "ball under furniture/btn_down_left", one line for each overlap.
std::vector<std::string> overlaps(Harness& h) {
    eng::Camera* cam = eng::Camera::main(h.rt());
    if (!cam) return {"no camera"};
    eng::CanvasLayout layout;
    layout.build(h.rt(), eng::ScreenMap({1280.0f, 720.0f}, {1280.0f, 720.0f}));
    std::vector<std::string> out;
    h.rt().for_each_object([&](eng::Object& o) {
        if (!matters(o) || !o.shown() || o.destroying()) return;
        auto rect = on_screen(o, *cam);
        if (!rect) return;
        for (const eng::UiNode& n : layout.nodes())
            if (is_hud(*n.object) && overlap(*rect, n.rect)) {
                out.push_back(o.id() + " under " + n.object->id());
                return;
            }
    });
    return out;
}

std::vector<std::string> level_scenes() {
    return lines::level_scenes(SALTARIN_DATA_DIR);
}

// The ball once the countdown has played out; null when play never starts.
game::MovimientoBola* play_started(Harness& h) {
    game::MovimientoBola* ball = game::MovimientoBola::sharedInstance.get();
    if (!ball) return nullptr;
    // A level's explanation panel holds the countdown back until it is closed.
    for (game::Tutorial_2* panel : h.rt().find_components<game::Tutorial_2>())
        panel->QuitarTutorialNivel2();
    for (int i = 0; i < 600 && !ball->partidaEnMarcha; ++i) h.frames(1);
    return ball->partidaEnMarcha ? ball : nullptr;
}

class FramingTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FramingTest, NothingThatMattersLiesUnderTheHud) {
    Harness h;
    ASSERT_TRUE(h.load(GetParam()));
    h.wait(1.0f);
    EXPECT_EQ(overlaps(h), std::vector<std::string>{}) << "in the starting framing";

    game::MovimientoBola* ball = play_started(h);
    ASSERT_TRUE(ball) << "play never starts";
    EXPECT_EQ(overlaps(h), std::vector<std::string>{}) << "as play starts, the HUD shown";
    h.call("ball", "VerMapa");
    ASSERT_TRUE(ball->vistaMapa);
    h.frames(1);
    EXPECT_EQ(overlaps(h), std::vector<std::string>{}) << "in the map view";
}

// Whether the middle of the object's pictures is on the 16:9 reference screen: a pair of ears
// at its edge does not show the enemy.
bool in_frame(Harness& h, eng::Object& o) {
    eng::Camera* cam = eng::Camera::main(h.rt());
    auto rect = cam ? on_screen(o, *cam) : std::nullopt;
    if (!rect) return false;
    float x = (rect->min.x + rect->max.x) * 0.5f, y = (rect->min.y + rect->max.y) * 0.5f;
    return x >= 0.0f && x <= 1280.0f && y >= 0.0f && y <= 720.0f;
}

std::vector<bool> lever_states(Harness& h) {
    std::vector<bool> states;
    for (game::Palanca* lever : h.rt().find_components<game::Palanca>())
        states.push_back(lever->activa);
    return states;
}

// Whether an enemy is left, and whether one is on screen.
std::pair<bool, bool> enemy_left_and_seen(Harness& h) {
    bool left = false, seen = false;
    h.rt().for_each_object([&](eng::Object& o) {
        if (o.tag() != "Enemy" || o.destroying()) return;
        left = true;
        if (in_frame(h, o)) seen = true;
    });
    return {left, seen};
}

// Plays `line` through and says, for every lever flip made while an enemy is left, whether one
// is on screen at that frame; empty when the line flips no lever.
std::vector<bool> enemy_seen_at_flips(Harness& h, const lines::Line& line) {
    std::vector<bool> seen;
    std::vector<bool> states = lever_states(h);
    auto play = [&](double seconds) {
        for (int i = 0, n = int(std::ceil(seconds / Harness::kDt - 1e-4)); i < n; ++i) {
            h.frames(1);
            std::vector<bool> now = lever_states(h);
            if (now == states) continue;
            states = now;
            auto [left, on_screen] = enemy_left_and_seen(h);
            if (left) seen.push_back(on_screen);
        }
    };
    play(line.start_wait);
    for (const lines::Press& p : line.presses) {
        h.press(lines::button_key(p.button));
        play(Harness::kDt + p.wait);  // the tap takes its frame
    }
    // The checker judges a line with this wait after its last press: a ball still rolling may
    // flip the deciding lever in it.
    play(lines::kFinalWait);
    return seen;
}

// Where a lever sets the enemy's end going, the player sees the enemy as the lever flips: each
// kept line is played through and the frame of its last flip before the enemy goes is looked
// at (in a level of two levers the first may only set the stage).
TEST_P(FramingTest, EnemyInFrameWhenTheLeverFlips) {
    lines::KeptLines kept;
    ASSERT_EQ(lines::read_kept_lines(lines::kept_lines_path(SALTARIN_DATA_DIR, GetParam()), kept),
              "");
    for (const auto& [name, line] :
         {std::pair{"win", kept.win}, {"three stars", kept.three_stars}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(line);
        Harness h;
        ASSERT_TRUE(h.load(GetParam()));
        if (h.rt().find_components<game::Palanca>().empty()) return;
        ASSERT_TRUE(play_started(h)) << "play never starts";
        std::vector<bool> seen = enemy_seen_at_flips(h, *line);
        if (seen.empty()) continue;
        EXPECT_TRUE(seen.back()) << "no enemy on screen as the deciding lever flips";
    }
}

// The check itself sees an overlap: the ball moved into the lower left corner.
TEST(FramingCheck, SeesTheBallUnderAJumpButton) {
    Harness h;
    ASSERT_TRUE(h.load("1"));
    eng::Camera* cam = eng::Camera::main(h.rt());
    eng::Vec3 corner = cam->screen_to_world({96.0f, 720.0f - 88.0f, 0.0f});
    h.object("ball").set_position({corner.x, corner.y, 0.0f});
    h.frames(1);
    std::vector<std::string> found = overlaps(h);
    EXPECT_NE(std::find(found.begin(), found.end(), "ball under furniture/btn_down_left_locked"),
              found.end());
}

INSTANTIATE_TEST_SUITE_P(Levels, FramingTest, ::testing::ValuesIn(level_scenes()),
                         [](const auto& info) { return "Level" + info.param; });

}  // namespace
