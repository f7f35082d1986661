#pragma once
// An animation controller driven by named triggers: each trigger plays the clip the controller
// maps it to. Every trigger fired is recorded, clip or not.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"

namespace eng {

class Animator : public Component {
  public:
    std::string controller;  // data/anim/NAME.json

    void set_trigger(std::string_view trigger);
};

}  // namespace eng
