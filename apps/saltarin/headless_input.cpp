#include "apps/saltarin/headless_input.hpp"

#include "engine/core/runtime.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/presentation_dump.hpp"
#include "engine/ui/button.hpp"

namespace app {

namespace {

bool pressable(const eng::Button& b) {
    return b.active() && b.interactable && b.object().shown();
}

}  // namespace

DriverHooks headless_hooks(eng::Platform& platform) {
    DriverHooks hooks;
    eng::Runtime& rt = platform.runtime();
    hooks.frame = [&platform](float dt) { platform.frame(dt); };
    // A tap on a hidden or disabled button does nothing, like a tap on empty screen; only a
    // button that does not exist is a mistake in the script.
    hooks.press = [&rt](const std::string& key) {
        eng::Object* o = rt.find_key(key);
        eng::Button* b = o ? o->get<eng::Button>() : nullptr;
        if (b && pressable(*b)) b->press();
        return b != nullptr;
    };
    hooks.key = [&platform](const std::string& key) {
        if (eng::Button* b = platform.input().button_for_key(key)) b->press();
    };
    hooks.touch = [&platform](bool down, eng::Vec2 at) {
        if (down)
            platform.input().touch_down(at);
        else
            platform.input().touch_up();
    };
    hooks.presentation = [&rt] { return eng::dump_presentation(rt); };
    return hooks;
}

}  // namespace app
