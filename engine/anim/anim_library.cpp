/*
 * Reads controller files into AnimController objects and caches them by name. load_controller
 * checks the whole file and gives either a complete controller or nullptr with a reason;
 * AnimationLibrary::get adds the name check, the logging and the cache. Callers share one
 * read-only controller per name through shared_ptr.
 */
#include "engine/anim/anim_library.hpp"

#include <cctype>
#include <fstream>
#include <sstream>

namespace eng {

std::shared_ptr<const AnimController> load_controller(const std::filesystem::path& file,
                                                      std::string& error) {
    const std::string f = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = f + ": cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = f + ": " + e.what();
        return nullptr;
    }
    if (!j.is_object() || !j.contains("triggers") || !j["triggers"].is_object()) {
        error = f + ": /: a controller is an object with a \"triggers\" map";
        return nullptr;
    }
    for (auto& [key, value] : j.items())
        if (key != "triggers" && key != "comment" && key != "time" && key != "on_shown") {
            error = f + ": /" + key + ": unknown key";
            return nullptr;
        }
    auto controller = std::make_shared<AnimController>();
    controller->name = file.stem().string();
    if (j.contains("time")) {
        const nlohmann::json& t = j["time"];
        // A value that isn't a string compares unequal to both words, so it is refused here as
        // well.
        if (t != "scaled" && t != "unscaled") {
            error = f + ": /time: expected \"scaled\" or \"unscaled\"";
            return nullptr;
        }
        controller->unscaled_time = t == "unscaled";
    }
    if (j.contains("on_shown")) {
        // The type test must come first, because get<std::string>() throws on other types. A
        // trigger mapped to null still counts as a name.
        if (!j["on_shown"].is_string() ||
            !j["triggers"].contains(j["on_shown"].get<std::string>())) {
            error = f + ": /on_shown: expected the name of one of its triggers";
            return nullptr;
        }
        controller->on_shown = j["on_shown"].get<std::string>();
    }
    for (auto& [trigger, clip] : j["triggers"].items()) {
        // Left out of the map, so clip() returns nullptr for it just as for an unknown trigger.
        if (clip.is_null()) continue;
        AnimClip parsed;
        if (!parse_clip(clip, "/triggers/" + trigger, parsed, error)) {
            error = f + ": " + error;
            return nullptr;
        }
        controller->clips.emplace(trigger, std::move(parsed));
    }
    return controller;
}

std::shared_ptr<const AnimController> AnimationLibrary::get(std::string_view name, Log& log) {
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    std::shared_ptr<const AnimController> controller;
    // The name becomes part of a path, so separators and dots are refused; "../x" can't lead out
    // of the directory.
    bool plain = !name.empty();
    for (char ch : name)
        plain = plain && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_');
    if (!plain) {
        log.error("animation controller '" + std::string(name) +
                  "' refused: names are letters, digits and underscores");
    } else {
        std::string error;
        controller = load_controller(dir_ / (std::string(name) + ".json"), error);
        if (!controller) log.error("animation controller not loaded: " + error);
    }
    // Failures are stored as nullptr too, so a bad name is logged once and its file isn't read
    // again, even if it is corrected while the program runs.
    loaded_.emplace(std::string(name), controller);
    return controller;
}

}  // namespace eng
