#include "apps/saltarin/headless_input.hpp"

#include "engine/core/runtime.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/presentation_dump.hpp"
#include "engine/ui/button.hpp"

namespace app {

DriverHooks headless_hooks(eng::Platform& platform, float dt) {
    DriverHooks hooks;
    eng::Runtime& rt = platform.runtime();
    hooks.frame = [&platform](float dt) { platform.frame(dt); };
    // A tap at the button's centre, as a finger would: it reaches the button only when shown,
    // interactable and not covered, and takes the frame in which the finger goes down. Only a
    // button that does not exist is a mistake in the script.
    hooks.press = [&platform, &rt, dt](const std::string& key) {
        eng::Object* o = rt.find_key(key);
        if (!o || !o->get<eng::Button>()) return false;
        if (platform.input().press_button(*o)) platform.frame(dt);
        return true;
    };
    hooks.key = [&platform](const std::string& key) { platform.input().key_now(key); };
    hooks.touch = [&platform](bool down, eng::Vec2 at) {
        if (down)
            platform.input().touch_down(at);
        else
            platform.input().touch_up();
    };
    hooks.presentation = [&rt] { return eng::dump_presentation(rt); };
    hooks.focus = [&platform] {
        const eng::Button* b = platform.input().focused();
        return b ? eng::ref_json(&b->object()) : eng::Json();
    };
    return hooks;
}

}  // namespace app
