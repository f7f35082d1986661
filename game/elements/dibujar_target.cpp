/*
 * Draws a line and two end circles between two referenced objects, again on each late update, so
 * the drawing follows them as they move.
 */
#include "game/elements/dibujar_target.hpp"

#include "engine/core/runtime.hpp"
#include "engine/render/debug_draw.hpp"

namespace game {

void DibujarTarget::late_update(float /*dt*/) {
    auto* overlay = runtime().service<eng::DebugDraw>();
    // The overlay is optional: without the service, or while it is disabled, nothing is drawn.
    if (!overlay || !overlay->enabled()) return;
    eng::Object* a = from.get();
    eng::Object* b = to.get();
    // Either end may be unset or already destroyed.
    if (!a || !b) return;
    const eng::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    overlay->line(a->position().xy(), b->position().xy(), red);
    overlay->sphere(a->position().xy(), kRadioExtremo, red);
    overlay->sphere(b->position().xy(), kRadioExtremo, red);
}

void DibujarTarget::describe(eng::ClassBuilder<DibujarTarget>& c) {
    c.field("from", &DibujarTarget::from).field("to", &DibujarTarget::to);
}

}  // namespace game
