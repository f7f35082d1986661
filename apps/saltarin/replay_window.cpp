#include "apps/saltarin/replay_window.hpp"

#include <SDL.h>

#include "engine/core/runtime.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"

namespace app {

struct ReplayWindow::Impl {
    explicit Impl(eng::Platform& p) : platform(p) {}
    eng::Platform& platform;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<eng::Renderer> renderer;
    Uint64 last = 0;
};

ReplayWindow::ReplayWindow(eng::Platform& platform) : impl_(std::make_unique<Impl>(platform)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        platform.runtime().log().error(std::string("replay window: ") + SDL_GetError());
        return;
    }
    eng::Vec2 ref = platform.runtime().screen_size();
    impl_->window = SDL_CreateWindow("Saltarin replay", SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, int(ref.x), int(ref.y), 0);
    if (impl_->window) impl_->sdl = SDL_CreateRenderer(impl_->window, -1, 0);
    if (!impl_->sdl) {
        platform.runtime().log().error(std::string("replay window: ") + SDL_GetError());
        return;
    }
    impl_->renderer = std::make_unique<eng::Renderer>(impl_->sdl, platform.runtime().log());
    impl_->last = SDL_GetPerformanceCounter();
}

ReplayWindow::~ReplayWindow() {
    impl_->renderer.reset();
    if (impl_->sdl) SDL_DestroyRenderer(impl_->sdl);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool ReplayWindow::ok() const {
    return impl_->renderer != nullptr;
}

bool ReplayWindow::show(float dt) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->sdl, &w, &h);
    impl_->platform.draw(*impl_->renderer, eng::ScreenMap({float(w), float(h)},
                                                          impl_->platform.runtime().screen_size()));
    impl_->renderer->present();
    double freq = double(SDL_GetPerformanceFrequency());
    double spent = double(SDL_GetPerformanceCounter() - impl_->last) / freq;
    if (spent < dt) SDL_Delay(Uint32((dt - spent) * 1000.0));
    impl_->last = SDL_GetPerformanceCounter();
    return true;
}

}  // namespace app
