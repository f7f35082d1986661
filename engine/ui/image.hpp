#pragma once
// An image: a named picture with a tint (alpha included).
#include <string>

#include "engine/core/component.hpp"

namespace eng {

class Image : public Component {
  public:
    std::string picture;
    Color tint;
    bool raycast_target = true;  // catches touches, so buttons under it are not pressed

    void set_picture(std::string name) { picture = std::move(name); }
    void set_tint(Color c) { tint = c; }
};

}  // namespace eng
