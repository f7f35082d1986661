// Every level scene, in its starting framing at 16:9 and in the map view: nothing that matters
// (ball, enemy, weapon, saw, star, chest, key) lies under the top strip, the pause and map
// buttons or a jump button, nor under the countdown's disc while it counts; and the enemy is on
// screen as a kept line flips a lever.
#include <algorithm>
#include <filesystem>
#include <string>

#include "apps/level_checker/line.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "game/elements/palanca.hpp"
#include "game/level/controlador_juego.hpp"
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

// The countdown's pictures (the disc under its number), as the level's controller names the
// countdown panel: only there while the countdown runs.
bool is_countdown(const eng::Object& o) {
    game::ControladorJuego* j = game::ControladorJuego::sharedInstance.get();
    const eng::Object* panel = j ? j->panelCuentaAtras.get() : nullptr;
    if (!panel || !o.get<eng::Image>()) return false;
    for (const eng::Object* p = &o; p; p = p->parent())
        if (p == panel) return true;
    return false;
}

// How deep two rectangles overlap (the least move that parts them), in pixels; 0 when apart.
float overlap(const eng::ScreenRect& a, const eng::ScreenRect& b) {
    float depth =
        std::min({a.max.x - b.min.x, b.max.x - a.min.x, a.max.y - b.min.y, b.max.y - a.min.y});
    return std::max(depth, 0.0f);
}

// How far a rectangle reaches into the round picture that fills `disc`, in pixels; 0 when
// apart. The countdown's disc is round: a star by a corner of its square is in plain view.
float overlap_round(const eng::ScreenRect& a, const eng::ScreenRect& disc) {
    eng::Vec2 c = disc.centre();
    float radius = std::min(disc.size().x, disc.size().y) * 0.5f;
    eng::Vec2 nearest{std::clamp(c.x, a.min.x, a.max.x), std::clamp(c.y, a.min.y, a.max.y)};
    return std::max(radius - (c - nearest).length(), 0.0f);
}

// "ball under furniture/btn_down_left by 12 px", one line for each overlap; the countdown's
// pictures count too when `countdown`.
std::vector<std::string> overlaps(Harness& h, bool countdown = false) {
    eng::Camera* cam = eng::Camera::main(h.rt());
    if (!cam) return {"no camera"};
    eng::CanvasLayout layout;
    layout.build(h.rt(), eng::ScreenMap({1280.0f, 720.0f}, {1280.0f, 720.0f}));
    std::vector<std::string> out;
    h.rt().for_each_object([&](eng::Object& o) {
        if (!matters(o) || !o.shown() || o.destroying()) return;
        auto rect = on_screen(o, *cam);
        if (!rect) return;
        for (const eng::UiNode& n : layout.nodes()) {
            bool disc = countdown && is_countdown(*n.object);
            if (!disc && !is_hud(*n.object)) continue;
            float depth = disc ? overlap_round(*rect, n.rect) : overlap(*rect, n.rect);
            if (depth <= 0.0f) continue;
            out.push_back(o.id() + " under " + n.object->id() + " by " +
                          std::to_string(int(std::ceil(depth))) + " px");
            return;
        }
    });
    return out;
}

// Whether `found` has a line that begins with `overlap` ("ball under furniture/btn_map").
bool has(const std::vector<std::string>& found, const std::string& overlap) {
    return std::any_of(found.begin(), found.end(),
                       [&](const std::string& f) { return f.rfind(overlap + " by ", 0) == 0; });
}

std::vector<std::string> level_scenes() {
    return lines::level_scenes(SALTARIN_DATA_DIR);
}

// A level's explanation panel holds the countdown back until it is closed.
void close_explanations(Harness& h) {
    for (game::Tutorial_2* panel : h.rt().find_components<game::Tutorial_2>())
        panel->QuitarTutorialNivel2();
}

// The ball once the countdown has played out; null when play never starts.
game::MovimientoBola* play_started(Harness& h) {
    game::MovimientoBola* ball = game::MovimientoBola::sharedInstance.get();
    if (!ball) return nullptr;
    close_explanations(h);
    for (int i = 0; i < 600 && !ball->partidaEnMarcha; ++i) h.frames(1);
    return ball->partidaEnMarcha ? ball : nullptr;
}

// What lies under the HUD (`hud`) and what under the countdown's disc as well (`all`) at any
// moment of the countdown (looked at every quarter second until play starts), each thing once
// at its deepest; false when the countdown was never shown.
bool under_the_countdown(Harness& h, std::vector<std::string>& hud, std::vector<std::string>& all) {
    game::MovimientoBola* ball = game::MovimientoBola::sharedInstance.get();
    game::ControladorJuego* j = game::ControladorJuego::sharedInstance.get();
    if (!ball || !j) return false;
    // "saw under furniture/countdown_disc" and its deepest overlap, in the order first seen.
    auto keep = [](std::vector<std::string>& into, const std::vector<std::string>& found) {
        for (const std::string& o : found) {
            std::string what = o.substr(0, o.find(" by "));
            auto same = std::find_if(into.begin(), into.end(), [&](const std::string& k) {
                return k.substr(0, k.find(" by ")) == what;
            });
            if (same == into.end())
                into.push_back(o);
            else if (std::stoi(o.substr(what.size() + 4)) >
                     std::stoi(same->substr(what.size() + 4)))
                *same = o;
        }
    };
    bool counted = false;
    close_explanations(h);
    for (int i = 0; i < 40 && !ball->partidaEnMarcha; ++i) {
        eng::Object* panel = j->panelCuentaAtras.get();
        if (panel && panel->shown()) {
            counted = true;
            keep(hud, overlaps(h));
            keep(all, overlaps(h, true));
        }
        h.wait(0.25f);
    }
    return counted;
}

class FramingTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FramingTest, NothingThatMattersLiesUnderTheHud) {
    Harness h;
    ASSERT_TRUE(h.load(GetParam()));
    h.wait(1.0f);
    EXPECT_EQ(overlaps(h), std::vector<std::string>{}) << "in the starting framing";

    std::vector<std::string> hud, under;
    EXPECT_TRUE(under_the_countdown(h, hud, under)) << "no countdown shown";
    EXPECT_EQ(hud, std::vector<std::string>{}) << "during the countdown";
    EXPECT_EQ(under, std::vector<std::string>{}) << "under the countdown's disc";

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
    EXPECT_TRUE(has(found, "ball under furniture/btn_down_left_locked")) << found.size();
}

// The countdown's disc is seen while it counts and only then: the ball moved to the middle of
// the screen is under it during the countdown, and not once play has started.
TEST(FramingCheck, SeesTheBallUnderTheCountdownDiscOnlyWhileItCounts) {
    Harness h;
    ASSERT_TRUE(h.load("1"));
    h.wait(1.0f);
    eng::Camera* cam = eng::Camera::main(h.rt());
    auto to_middle = [&] {
        eng::Vec3 middle = cam->screen_to_world({640.0f, 330.0f, 0.0f});
        h.object("ball").set_position({middle.x, middle.y, 0.0f});
        h.frames(1);
    };
    to_middle();
    EXPECT_TRUE(has(overlaps(h, true), "ball under furniture/countdown_disc"));
    EXPECT_EQ(overlaps(h), std::vector<std::string>{}) << "the disc counts at the countdown only";

    ASSERT_TRUE(play_started(h));
    to_middle();
    EXPECT_EQ(overlaps(h, true), std::vector<std::string>{}) << "the disc is gone with the count";
}

INSTANTIATE_TEST_SUITE_P(Levels, FramingTest, ::testing::ValuesIn(level_scenes()),
                         [](const auto& info) { return "Level" + info.param; });

}  // namespace
