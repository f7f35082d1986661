// The yardstick for the game's cold start: the least a program can do to show a frame with text,
// an SDL window with the same flags as the game's, one label in DejaVu, one present.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* sdl =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 48);
    if (!sdl || !font) return 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(sdl, 135, 207, 235, 255);
    SDL_RenderClear(sdl);
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Saltarin", {255, 255, 255, 255});
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, text);
    SDL_Rect at{100, 100, text->w, text->h};
    SDL_RenderCopy(sdl, texture, nullptr, &at);
    SDL_RenderPresent(sdl);
    std::fprintf(stderr, "[info] window: first frame presented\n");
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
