#pragma once
// A text label.
#include <string>

#include "engine/core/component.hpp"

namespace eng {

class Text : public Component {
  public:
    std::string text;
    float font_size = 32.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string align = "center";  // "left", "center" or "right"

    void set_text(std::string value) { text = std::move(value); }
};

}  // namespace eng
