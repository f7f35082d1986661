// A level-sized frame on the off-screen software renderer at 1280x720: 300 shapes as sprites
// through the main camera, 20 labels and 10 buttons (picture and caption) on a canvas.
// FrameEngine draws it the way the game does (sprites found, sorted and placed every frame, the
// canvas laid out, labels from the cache); FrameRaw sends the same triangles, already in pixels,
// and the same label textures with bare SDL calls.
#include <benchmark/benchmark.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/platform/offscreen.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/world_painter.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kShapes = 300, kLabels = 20, kButtons = 10;

// One shape per picture, as level pieces are drawn: discs, boxes, stars, rounded boxes.
const char* kPictures = R"({
  "disc": {"shapes": [{"type": "circle", "segments": 32, "fill": "#ffb020"}]},
  "crate": {"shapes": [{"type": "box", "fill": "#a0522d"}]},
  "spark": {"shapes": [{"type": "star", "fill": "#ffe14d"}]},
  "slab": {"shapes": [{"type": "rounded_box", "size": [1, 0.4], "fill": "#5fbf4a"}]},
  "gem": {"shapes": [{"type": "polygon", "points": [[0, 0.5], [0.4, 0], [0, -0.5], [-0.4, 0]],
                      "fill": "#4dd8ff"}]},
  "pad": {"shapes": [{"type": "rounded_box", "fill": "#3a7bd5"}]}
})";

// The game scene both benchmarks read, built once from code. Platform is constructed from the
// runtime, so runtime has to stay declared first: members are built in this order and destroyed in
// reverse. config() runs before the Runtime constructor, so the presentation components are
// registered by then.
struct Level {
    eng::Runtime runtime;
    eng::Platform platform;

    Level() : runtime(config()), platform(runtime, options()) {
        eng::register_presentation_components();
        platform.init();
        // The pictures go in before build(), whose sprites and buttons refer to them by name.
        platform.pictures().add(eng::Json::parse(kPictures), "bench", runtime.log());
        build();
    }
    static eng::RuntimeConfig config() {
        eng::register_presentation_components();
        return {};
    }
    static eng::PlatformOptions options() {
        eng::PlatformOptions o;
        o.headless = true;
        o.picture_dirs = {"/nonexistent"};  // only the bench's own pictures
        o.sound_dirs = o.picture_dirs;
        return o;
    }
    void build() {
        auto& rt = runtime;
        eng::Object& cam = rt.create_object("Camera");
        cam.set_tag("MainCamera");
        // A whole level in view, as the camera rig shows it: 45 px a world unit.
        cam.add<eng::Camera>().size = 8.0f;
        // Size 8 is half the visible height: 720 / (2 * 8) gives the 45 px a unit, and 1280 / 45
        // makes the view about 28.4 units wide.
        rt.awaken(*cam.get<eng::Camera>());
        // Disc stands twice, so picking with i % 6 gives 100 discs and 50 of each other picture
        // among the 300 shapes. The pad is left for the buttons.
        const char* pool[] = {"disc", "crate", "spark", "slab", "gem", "disc"};
        // A fixed seed makes the scene the same on each run, so timings can be compared. The
        // unsigned product wraps at 32 bits by design, and the shift drops the low bits, which
        // repeat soonest in such a generator.
        std::uint32_t s = 12345;
        auto next = [&s] { return (s = s * 1664525u + 1013904223u) >> 8; };
        for (int i = 0; i < kShapes; ++i) {
            eng::Object& o = rt.create_object("Shape" + std::to_string(i));
            // The remainder becomes an int before the subtraction, as an unsigned one would wrap
            // below zero. x runs from -14.00 (remainder 0) to 13.99 (2799) and y from -7.50 to
            // 7.49, which keeps the centres inside the view.
            o.set_local_position({float(int(next() % 2800) - 1400) / 100.0f,
                                  float(int(next() % 1500) - 750) / 100.0f, 0.0f});
            o.set_local_rotation(float(next() % 360));
            auto& sprite = o.add<eng::Sprite>();
            sprite.picture = pool[i % 6];
            // Sizes run from 0.5 to 1.49 units, the same on both axes.
            float size = 0.5f + float(next() % 100) / 100.0f;
            sprite.size = {size, size};
            // Three layers for 300 shapes leave many ties, so the order within a layer matters as
            // well.
            sprite.layer = int(next() % 3);
            rt.awaken(sprite);
        }
        eng::Object& canvas = rt.create_object("Canvas");
        rt.awaken(canvas.add<eng::Canvas>());
        // Five columns by four rows: label 7 is in column 2, row 1, at x = 130 + 2 * 250 = 630 and
        // y = 60 + 110 = 170.
        for (int i = 0; i < kLabels; ++i) {
            eng::Object& o = rt.create_object("Label" + std::to_string(i), &canvas);
            auto& r = o.add<eng::UiRect>();
            r.anchor_min = r.anchor_max = {0.0f, 0.0f};
            r.size = {220.0f, 50.0f};
            o.set_local_position({float(130 + (i % 5) * 250), float(60 + (i / 5) * 110), 0.0f});
            o.add<eng::Text>().text = "Coins " + std::to_string(i * 7);
            o.get<eng::Text>()->font_size = 28.0f;
        }
        // One row anchored at the other vertical edge from the labels, hence the negative y. A
        // step of 125 with a width of 110 leaves 15 between neighbours.
        for (int i = 0; i < kButtons; ++i) {
            eng::Object& o = rt.create_object("Button" + std::to_string(i), &canvas);
            auto& r = o.add<eng::UiRect>();
            r.anchor_min = r.anchor_max = {0.0f, 1.0f};
            r.size = {110.0f, 90.0f};
            o.set_local_position({float(70 + i * 125), -60.0f, 0.0f});
            o.add<eng::Image>().picture = "pad";
            o.add<eng::Button>();
            // The caption is a child of its button and keeps Text's default font size, unlike the
            // labels, which set 28.
            eng::Object& caption = rt.create_object("Caption", &o);
            caption.add<eng::Text>().text = "Go " + std::to_string(i + 1);
        }
        // One frame of zero length runs over the finished scene before a benchmark reads it.
        rt.frame(0.0f);
    }
};

// Built on the first call and shared by both benchmarks and all their repetitions, so they draw
// one and the same scene. Callers fetch it before their timed loop, which keeps the building out
// of the figures.
Level& level() {
    static Level l;
    return l;
}

void BM_FrameEngine(benchmark::State& state) {
    Level& lv = level();
    eng::OffscreenRenderer target(kWidth, kHeight, lv.runtime.log());
    // Both sizes are equal, so nothing is scaled between them; FrameRaw lays out its canvas with
    // the same map.
    const eng::ScreenMap screen({kWidth, kHeight}, {kWidth, kHeight});
    std::size_t triangles = 0;
    for (auto _ : state) {
        lv.platform.draw(target.renderer(), screen);
        target.renderer().finish();
    }
    // Counted after the loop, so it costs no measured time. Only sprites are included, not the
    // button pictures or the label textures.
    for (auto* s : lv.runtime.find_components<eng::Sprite>())
        triangles += lv.platform.pictures().find(s->picture)->triangle_count();
    state.counters["triangles"] = double(triangles);
}

// The same frame with bare SDL: triangles placed once, label textures made once.
void BM_FrameRaw(benchmark::State& state) {
    Level& lv = level();
    // The software renderer draws straight into this surface, which therefore has to outlive it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);

    // Parallel lists: entry i of vertices, indices and blends belongs to one mesh, and add_mesh
    // appends to all three. Their order is the drawing order.
    std::vector<std::vector<SDL_Vertex>> vertices;
    std::vector<std::vector<int>> indices;
    std::vector<bool> blends;  // as any renderer would: blending only where alpha is below 1
    auto add_mesh = [&](const eng::Mesh& m, const eng::Affine2& to_px) {
        bool blend = false;
        // One translucent vertex is enough to have the whole mesh blended.
        for (const auto& v : m.vertices) blend = blend || v.color.a < 1.0f;
        blends.push_back(blend);
        vertices.emplace_back();
        for (const auto& v : m.vertices) {
            eng::Vec2 p = to_px.apply(v.pos);
            vertices.back().push_back({{p.x, p.y}, eng::to_sdl_color(v.color), {0, 0}});
        }
        // Copied into ints because SDL_RenderGeometry takes int indices.
        indices.emplace_back(m.indices.begin(), m.indices.end());
    };
    std::vector<eng::Sprite*> sprites = lv.runtime.find_components<eng::Sprite>();
    // Stable, so sprites of one layer stay in the order in which the runtime listed them.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](auto* a, auto* b) { return a->layer < b->layer; });
    const eng::Affine2 view = eng::camera_matrix(*eng::Camera::main(lv.runtime));
    // The product applies from the right: the sprite's size scales the mesh, the object's world
    // matrix places it, then the camera's matrix maps it to the view.
    for (auto* s : sprites)
        add_mesh(*lv.platform.pictures().find(s->picture),
                 view * s->object().world_matrix() * eng::Affine2::scale(s->size));

    eng::CanvasLayout layout;
    layout.build(lv.runtime, eng::ScreenMap({kWidth, kHeight}, {kWidth, kHeight}));
    TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 28);
    TTF_Font* caption = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 32);
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_FRect> rects;
    // Button pictures, then every label over them, in the canvas's order.
    for (const auto& n : layout.nodes()) {
        // Added after the sprites, so the button pictures cover them.
        if (auto* img = n.object->get<eng::Image>())
            add_mesh(*lv.platform.pictures().find(img->picture),
                     eng::Affine2::on_screen(n.rect.centre(), n.rect.size()));
        auto* t = n.object->get<eng::Text>();
        // Without the font file no label textures are made, and the raw frame is then drawn
        // without text.
        if (!t || !font) continue;
        // The labels' 28 takes the first font; sizes from 30 up take the one opened at 32.
        SDL_Surface* s = TTF_RenderUTF8_Blended(t->font_size < 30 ? font : caption, t->text.c_str(),
                                                {255, 255, 255, 255});
        textures.push_back(SDL_CreateTextureFromSurface(sdl, s));
        eng::Vec2 c = n.rect.centre();
        // Centred, then rounded to a whole pixel so the texture is not placed between pixels:
        // centre 130 and width 121 give 69.5, which becomes 70.
        rects.push_back({std::round(c.x - float(s->w) / 2), std::round(c.y - float(s->h) / 2),
                         float(s->w), float(s->h)});
        // The texture holds its own copy of the pixels, so the surface can go at once.
        SDL_FreeSurface(s);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 135, 207, 235, 255);
        SDL_RenderClear(sdl);
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // Geometry without a texture uses the renderer's draw blend mode, so it is set for
            // each mesh. Opaque ones skip the cost of mixing with what lies beneath.
            SDL_SetRenderDrawBlendMode(sdl, blends[i] ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(sdl, nullptr, vertices[i].data(), int(vertices[i].size()),
                               indices[i].data(), int(indices[i].size()));
        }
        for (std::size_t i = 0; i < textures.size(); ++i)
            SDL_RenderCopyF(sdl, textures[i], nullptr, &rects[i]);
        // SDL may only queue the calls above. The flush makes it carry them out inside the timed
        // loop; without it the loop could measure little more than the queueing.
        SDL_RenderFlush(sdl);
    }
    // Textures go before the renderer, which would free them itself and leave these pointers
    // dangling. Fonts are closed before TTF_Quit, and the surface goes last because the renderer
    // draws into it.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    if (font) TTF_CloseFont(font);
    if (caption) TTF_CloseFont(caption);
    TTF_Quit();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace

// Nine repetitions with only the aggregates printed, so one disturbed run shows up as spread
// instead of passing for the result.
BENCHMARK(BM_FrameRaw)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameEngine)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
