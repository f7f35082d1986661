/*
 * Starts SDL video, puts a renderer on the window and hands queued events to the sink. A back end
 * calls start_video, creates window_ itself, then calls make_renderer. A failed step leaves what
 * was already made for close, which the destructor runs.
 */
#include "engine/platform/sdl/sdl_window.hpp"

#include <string>

#include "engine/platform/sdl/sdl_events.hpp"

namespace eng {

bool SdlWindowBackend::start_video(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.error(std::string("platform: SDL video did not start: ") + SDL_GetError());
        return false;
    }
    video_started_ = true;
    return true;
}

bool SdlWindowBackend::make_renderer(Uint32 flags, const char* where, Log& log) {
    sdl_ = SDL_CreateRenderer(window_, -1, flags);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // If both attempts failed, the error logged is the software one's.
    if (!sdl_) {
        log.error(std::string("platform: cannot draw ") + where + ": " + SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_, log);
    return true;
}

void SdlWindowBackend::close() {
    shot_.reset();
    // Goes before sdl_, which must outlive it.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    // Cleared members make a second close harmless.
    sdl_ = nullptr;
    window_ = nullptr;
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    video_started_ = false;
}

void SdlWindowBackend::poll_events(EventSink& sink) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) forward_sdl_event(e, window_, output_size(), sink);
}

}  // namespace eng
