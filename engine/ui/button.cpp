/*
 * Turns a button press into a call of a named operation on another object's component, and
 * registers the UI components' fields under the names used for them as data. A press looks up
 * target and method afresh, so changes to either take effect at the next press. A failed lookup is
 * logged and returned as false.
 */
#include "engine/ui/button.hpp"

#include "engine/core/runtime.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace eng {

namespace {

// "Class.Operation" or "Operation": the component of target that offers it.
std::pair<Component*, const OpInfo*> bound_operation(const Object& target,
                                                     const std::string& method) {
    // "Door.open" splits into class "Door" and operation "open"; plain "open" leaves the class
    // empty, so any class may match.
    auto dot = method.find('.');
    std::string cls = dot == std::string::npos ? std::string() : method.substr(0, dot);
    std::string op = dot == std::string::npos ? method : method.substr(dot + 1);
    // The first live match in component order wins, so the class prefix is needed when two
    // components offer the same operation.
    for (const auto& c : target.components()) {
        if (!c->alive() || (!cls.empty() && c->class_info().name != cls)) continue;
        if (const OpInfo* info = c->class_info().op(op)) return {c.get(), info};
    }
    return {nullptr, nullptr};
}

}  // namespace

// Does not look at interactable or enabled: callers filter first, as CanvasLayout::button_at does
// for touches.
bool Button::press() {
    Object* t = target.get();
    if (!t) {
        runtime().log().error("button '" + object().path() + "' has no target to call");
        return false;
    }
    auto [component, op] = bound_operation(*t, method);
    if (!component) {
        runtime().log().error("button '" + object().path() + "': '" + t->path() +
                              "' has no operation '" + method + "'");
        return false;
    }
    OpArg arg;
    // The operation is called even when this is null, as with an unset argument.
    arg.object = argument.get();
    op->call(*component, arg);
    return true;
}

void register_ui_components() {
    auto& r = Registry::instance();
    r.add<Text>("Text")
        .field("text", &Text::text)
        .field("font_size", &Text::font_size)
        .field("color", &Text::color)
        .choice("align", &Text::align, {"left", "center", "right"});
    r.add<Image>("Image")
        .field("picture", &Image::picture)
        .field("tint", &Image::tint)
        .field("raycast_target", &Image::raycast_target);
    // held_ is left out because it is input state, not data.
    r.add<Button>("Button")
        .field("target", &Button::target)
        .field("method", &Button::method)
        .field("argument", &Button::argument)
        .field("interactable", &Button::interactable)
        .field("dimmed_when_off", &Button::dimmed_when_off)
        .field("key", &Button::key)
        .op("press", &Button::pressed_by_binding);
    r.add<Canvas>("Canvas").field("sort_order", &Canvas::sort_order);
    r.add<UiRect>("UiRect")
        .field("anchor_min", &UiRect::anchor_min)
        .field("anchor_max", &UiRect::anchor_max)
        .field("pivot", &UiRect::pivot)
        .field("size", &UiRect::size);
}

}  // namespace eng
