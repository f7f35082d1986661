// A busy 1280x720 frame on the software renderer: 300 shape meshes and 20 labels, drawn through
// the Renderer (Wrapper) and with bare SDL calls on the same triangles (Raw).
#include <benchmark/benchmark.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/platform/offscreen.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"
#include "engine/render/picture_library.hpp"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kMeshes = 300, kLabels = 20;

// What both benchmarks draw. meshes and places run in parallel, as do labels and label_at. The
// mesh pointers lead into library, so it must live as long as they are used and keep its pictures
// in place.
struct Scene {
    eng::Log log;
    eng::PictureLibrary library;
    std::vector<const eng::Mesh*> meshes;
    std::vector<eng::Affine2> places;
    std::vector<std::string> labels;
    std::vector<eng::Vec2> label_at;

    Scene() {
        library.load_dir(std::string(SALTARIN_DATA_DIR) + "/pictures", log);
        // Names that start with "bg" and the one called panel_dim are left out. At least one other
        // picture has to load, since the pool's size is a divisor below.
        std::vector<const eng::Mesh*> pool;
        for (const auto& n : library.names())
            if (n.rfind("bg", 0) != 0 && n != "panel_dim") pool.push_back(library.find(n));
        // The fixed seed repeats the same scene on each run; the shift drops the generator's
        // weakest bits.
        std::uint32_t s = 12345;
        auto next = [&s] { return (s = s * 1664525u + 1013904223u) >> 8; };
        for (int i = 0; i < kMeshes; ++i) {
            meshes.push_back(pool[std::size_t(i) % pool.size()]);
            float size = 40.0f + float(next() % 60);
            // Only the centre is kept within 1280x720, so a mesh near an edge can reach past it
            // and be clipped. Sizes run from 40 to 99.
            places.push_back(
                eng::Affine2::on_screen({float(next() % kWidth), float(next() % kHeight)},
                                        {size, size}, float(next() % 628) / 100.0f));
        }
        // Five columns by four rows: label 7 lands at x = 60 + 2 * 250 = 560, y = 60 + 160 = 220.
        for (int i = 0; i < kLabels; ++i) {
            labels.push_back("Coins " + std::to_string(i * 7));
            label_at.push_back({float(60 + (i % 5) * 250), float(60 + (i / 5) * 160)});
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Times the engine's renderer from clear() to finish(). The target is made once, outside the loop.
void BM_FrameWrapper(benchmark::State& state) {
    Scene& sc = scene();
    eng::OffscreenRenderer target(kWidth, kHeight, sc.log);
    eng::Renderer& r = target.renderer();
    for (auto _ : state) {
        r.clear({0.4f, 0.7f, 1.0f, 1});
        for (int i = 0; i < kMeshes; ++i)
            r.draw_mesh(*sc.meshes[std::size_t(i)], sc.places[std::size_t(i)]);
        for (int i = 0; i < kLabels; ++i)
            r.draw_text(sc.labels[std::size_t(i)], 28, {1, 1, 1, 1}, sc.label_at[std::size_t(i)],
                        eng::Align::Centre);
        r.finish();
    }
    // A mesh used at several places counts once for each, as it is drawn each time. Label
    // triangles are not included.
    std::size_t tris = 0;
    for (auto* m : sc.meshes) tris += m->triangle_count();
    state.counters["triangles"] = double(tris);
}

void BM_FrameRaw(benchmark::State& state) {
    Scene& sc = scene();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    // Set once and left on, so here opaque meshes are blended too: untextured geometry follows
    // this mode.
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // The same triangles, already in screen space, one geometry call per mesh.
    std::vector<std::vector<SDL_Vertex>> vertices(kMeshes);
    // Sized up front, so slot i in both lists matches mesh i of the scene.
    std::vector<std::vector<int>> indices(kMeshes);
    for (int i = 0; i < kMeshes; ++i) {
        const eng::Mesh& m = *sc.meshes[std::size_t(i)];
        for (const auto& v : m.vertices) {
            eng::Vec2 p = sc.places[std::size_t(i)].apply(v.pos);
            vertices[std::size_t(i)].push_back({{p.x, p.y}, eng::to_sdl_color(v.color), {0, 0}});
        }
        indices[std::size_t(i)].assign(m.indices.begin(), m.indices.end());
    }
    TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 28);
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_FRect> rects;
    // If the font cannot be opened, textures stays empty and the raw frame has no labels.
    for (int i = 0; i < kLabels && font; ++i) {
        SDL_Surface* s =
            TTF_RenderUTF8_Blended(font, sc.labels[std::size_t(i)].c_str(), {255, 255, 255, 255});
        textures.push_back(SDL_CreateTextureFromSurface(sdl, s));
        eng::Vec2 at = sc.label_at[std::size_t(i)];
        // label_at holds centres, so half the size is taken off to get the top left corner: centre
        // 560 with width 120 starts at 500.
        rects.push_back({at.x - float(s->w) / 2, at.y - float(s->h) / 2, float(s->w), float(s->h)});
        SDL_FreeSurface(s);
    }
    for (auto _ : state) {
        // The wrapper's clear colour in bytes: 0.4 * 255 = 102, 0.7 * 255 = 178.5 cut to 178, and
        // 1.0 gives 255.
        SDL_SetRenderDrawColor(sdl, 102, 178, 255, 255);
        SDL_RenderClear(sdl);
        for (int i = 0; i < kMeshes; ++i)
            SDL_RenderGeometry(sdl, nullptr, vertices[std::size_t(i)].data(),
                               int(vertices[std::size_t(i)].size()), indices[std::size_t(i)].data(),
                               int(indices[std::size_t(i)].size()));
        for (std::size_t i = 0; i < textures.size(); ++i)
            SDL_RenderCopyF(sdl, textures[i], nullptr, &rects[i]);
        // Forces the queued calls to be drawn before the iteration ends, so their cost is counted.
        SDL_RenderFlush(sdl);
    }
    // Textures before the renderer that owns them, the surface after it, since the renderer draws
    // into it.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace

BENCHMARK(BM_FrameRaw)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWrapper)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
