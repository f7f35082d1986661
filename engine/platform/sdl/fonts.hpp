#pragma once
// The two faces text is drawn in, opened per pixel size on first use.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/renderer.hpp"

struct _TTF_Font;

namespace eng {

class Fonts {
  public:
    Fonts(FontPaths paths, Log& log);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // False when no face was found: text is then skipped (one error logged at start).
    bool available() const { return !bold_path_.empty() || !regular_path_.empty(); }
    // Null when unavailable or the size cannot be opened.
    _TTF_Font* get(FontWeight weight, int pixel_size);

  private:
    Log& log_;
    bool ttf_ready_ = false;
    std::string bold_path_;
    std::string regular_path_;
    std::map<std::pair<int, int>, _TTF_Font*> open_;
};

}  // namespace eng
