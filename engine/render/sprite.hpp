#pragma once
// A picture drawn at the object's placement, `size` world units across before the object's scale.
#include <string>

#include "engine/core/component.hpp"

namespace eng {

class Sprite : public Component {
  public:
    std::string picture;
    Vec2 size{1.0f, 1.0f};
    Color tint;
    int layer = 0;  // drawn back to front by layer, then by order of creation
};

}  // namespace eng
