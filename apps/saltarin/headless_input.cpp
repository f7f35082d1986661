#include "apps/saltarin/headless_input.hpp"

#include "engine/audio/audio_backend.hpp"
#include "engine/ui/button.hpp"
#include "game/session.hpp"

namespace app {

namespace {

bool pressable(const eng::Button& b) {
    return b.active() && b.interactable && b.object().shown();
}

eng::Json presentation(game::Session& session) {
    eng::Json j;
    eng::Json fired = eng::Json::array();
    for (const auto& f : session.animations().take())
        fired.push_back({{"object", f.object}, {"trigger", f.trigger}});
    j["triggers"] = std::move(fired);
    eng::Json sounds = eng::Json::array();
    for (const auto& s : session.sounds().take())
        sounds.push_back({{"source", s.source}, {"clip", s.clip}, {"play", s.play}});
    j["sounds"] = std::move(sounds);
    return j;
}

}  // namespace

DriverHooks headless_hooks(game::Session& session) {
    DriverHooks hooks;
    eng::Runtime& rt = session.runtime();
    hooks.frame = [&rt](float dt) {
        rt.frame(dt);
        if (auto* audio = rt.service<eng::AudioBackend>()) audio->advance(dt);
    };
    // A tap on a hidden or disabled button does nothing, like a tap on empty screen; only a
    // button that does not exist is a mistake in the script.
    hooks.press = [&rt](const std::string& key) {
        eng::Object* o = rt.find_key(key);
        eng::Button* b = o ? o->get<eng::Button>() : nullptr;
        if (b && pressable(*b)) b->press();
        return b != nullptr;
    };
    hooks.key = [&rt](const std::string& key) {
        for (eng::Button* b : rt.find_components<eng::Button>())
            if (b->key == key && pressable(*b)) {
                b->press();
                return;
            }
    };
    hooks.presentation = [&session] { return presentation(session); };
    return hooks;
}

}  // namespace app
