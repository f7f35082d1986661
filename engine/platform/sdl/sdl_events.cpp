/*
 * Turns one SDL event into at most one call on the sink and keeps no state between events. Mouse
 * and finger input end in the same touch calls, both in drawing pixels, with the finger number
 * telling them apart; other kinds of event are dropped.
 */
#include "engine/platform/sdl/sdl_events.hpp"

namespace eng {

namespace {

// Mouse positions are in window points; drawing is in pixels (they differ on high-DPI).
Vec2 to_pixels(SDL_Window* window, Vec2 output, float x, float y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // With a window 1280 points wide and an output of 2560 pixels, x = 100 becomes 200. A window
    // size of zero passes the coordinate through instead of dividing by zero.
    return {ww > 0 ? x * output.x / float(ww) : x, wh > 0 ? y * output.y / float(wh) : y};
}

void forward_finger(const SDL_TouchFingerEvent& e, Vec2 output, EventSink& sink) {
    // SDL gives finger positions as fractions of the window, from 0 to 1, so the output size alone
    // scales them.
    Vec2 at{e.x * output.x, e.y * output.y};
    // SDL's ids are 64 bits wide; the low 30 bits always fit a non-negative int and stay the same
    // from a finger's press to its release.
    int finger = int(e.fingerId & 0x3fffffff);
    if (e.type == SDL_FINGERDOWN) sink.touch_down(at, finger);
    if (e.type == SDL_FINGERMOTION) sink.touch_move(at, finger);
    if (e.type == SDL_FINGERUP) sink.touch_up(finger);
}

}  // namespace

void forward_sdl_event(const SDL_Event& e, SDL_Window* window, Vec2 output, EventSink& sink) {
    switch (e.type) {
        case SDL_QUIT:
            sink.quit_requested();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) sink.output_resized();
            break;
        case SDL_KEYDOWN:
            // A held key makes SDL send more key-downs marked as repeats; dropping them leaves one
            // call per press.
            if (!e.key.repeat) sink.key_pressed(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                sink.touch_down(to_pixels(window, output, float(e.button.x), float(e.button.y)),
                                EventSink::kMouse);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK)
                sink.touch_move(to_pixels(window, output, float(e.motion.x), float(e.motion.y)),
                                EventSink::kMouse);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) sink.touch_up(EventSink::kMouse);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            forward_finger(e.tfinger, output, sink);
            break;
        default:
            break;
    }
}

}  // namespace eng
