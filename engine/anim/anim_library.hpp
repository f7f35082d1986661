#pragma once
// Animation controllers by name, read from data/anim/NAME.json once and shared.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/anim_clip.hpp"
#include "engine/core/log.hpp"

namespace eng {

// Trigger name -> clip; a trigger mapped to null (or not mapped) plays nothing.
struct AnimController {
    std::string name;
    // "time": "unscaled" plays its clips while the game's time stands still (pause menus).
    bool unscaled_time = false;
    // "on_shown": a trigger played each time the object comes into view (a panel that pops in).
    std::string on_shown;
    std::map<std::string, AnimClip, std::less<>> clips;

    const AnimClip* clip(std::string_view trigger) const {
        auto it = clips.find(trigger);
        return it == clips.end() ? nullptr : &it->second;
    }
};

// Reads a controller file; nullptr with the file, the place and the reason in `error`.
std::shared_ptr<const AnimController> load_controller(const std::filesystem::path& file,
                                                      std::string& error);

class AnimationLibrary {
  public:
    explicit AnimationLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {}
    // Nullptr (the error logged once per name) when the file is missing or bad.
    std::shared_ptr<const AnimController> get(std::string_view name, Log& log);

  private:
    std::filesystem::path dir_;
    std::map<std::string, std::shared_ptr<const AnimController>, std::less<>> loaded_;
};

}  // namespace eng
