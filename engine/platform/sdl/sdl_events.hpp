#pragma once
// SDL's events as the platform's: keys by name, the left mouse button as the finger kMouse,
// fingers by their ids, positions in drawing pixels. The desktop and the browser share it.
#include <SDL.h>

#include "engine/platform/backend.hpp"

namespace eng {

// `output` is the window's drawing size in pixels; mouse positions come in window points.
void forward_sdl_event(const SDL_Event& e, SDL_Window* window, Vec2 output, EventSink& sink);

}  // namespace eng
