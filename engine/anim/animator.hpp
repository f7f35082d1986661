#pragma once
// An animation controller driven by named triggers: each trigger plays the clip the controller
// maps it to. Every trigger fired is recorded, clip or not.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/anim_clip.hpp"
#include "engine/core/component.hpp"

namespace eng {

struct AnimController;

class Animator : public Component {
  public:
    std::string controller;  // data/anim/NAME.json

    // Records the trigger and starts its clip (cutting short the one playing, whose values are
    // put back first). The clip's first instant applies at once; the rest follows on scaled
    // time, or on unscaled time where the controller says so.
    void set_trigger(std::string_view trigger);
    void set_trigger_text(const std::string& trigger) { set_trigger(trigger); }
    // The trigger whose clip plays now ("" when none).
    const std::string& playing() const { return playing_name_; }

    void update(float dt) override;
    void on_destroy() override;

  private:
    const AnimController* resolve();

    std::shared_ptr<const AnimController> loaded_;
    std::string loaded_name_;
    std::shared_ptr<const AnimController> playing_controller_;  // keeps clip_ alive
    const AnimClip* clip_ = nullptr;
    std::string playing_name_;
    float time_ = 0.0f;
    std::vector<AnimBase> bases_;
    // The frame of the last update: a gap means the object was out of view since.
    std::uint64_t last_frame_ = 0;
    bool updated_ = false;
};

}  // namespace eng
