/*
 * Settles on one file per weight at construction, then opens sizes on demand and keeps each
 * handle, keyed by weight and pixel size, until destruction. The pointers get() hands out belong
 * to this object: callers must not close them or use them after it is gone.
 */
#include "engine/platform/sdl/fonts.hpp"

#include <SDL_ttf.h>

#include <filesystem>

namespace eng {

namespace {

std::string first_existing(const std::vector<std::string>& candidates) {
    std::error_code ec;
    for (const auto& p : candidates)
        if (std::filesystem::is_regular_file(p, ec)) return p;
    return {};
}

}  // namespace

Fonts::Fonts(FontPaths paths, Log& log) : log_(log) {
    if (TTF_Init() != 0) {
        log_.error(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
        return;
    }
    ttf_ready_ = true;
    bold_path_ = first_existing(paths.bold);
    regular_path_ = first_existing(paths.regular);
    // Either face stands in for the other.
    if (bold_path_.empty()) bold_path_ = regular_path_;
    // After this line both paths are set or both are empty, so get() has a file for either weight
    // once available() is true.
    if (regular_path_.empty()) regular_path_ = bold_path_;
    if (!available()) log_.error("text: no font found; labels will not be drawn");
}

// Fonts have to be closed while SDL_ttf still runs, so TTF_Quit comes last, and only to balance a
// TTF_Init that succeeded.
Fonts::~Fonts() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
    if (ttf_ready_) TTF_Quit();
}

TTF_Font* Fonts::get(FontWeight weight, int pixel_size) {
    if (!ttf_ready_ || !available()) return nullptr;
    auto key = std::make_pair(int(weight), pixel_size);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const std::string& path = weight == FontWeight::Bold ? bold_path_ : regular_path_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixel_size);
    if (!font) log_.error("text: cannot open " + path + ": " + TTF_GetError());
    open_[key] = font;  // a failure is remembered so it is logged once
    return font;
}

}  // namespace eng
