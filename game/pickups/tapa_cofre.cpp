/*
 * Sets the chest's picture from the collider on every update, so the lid keeps no state of its
 * own; without a collider or a sprite it leaves the picture alone.
 */
#include "game/pickups/tapa_cofre.hpp"

#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"

namespace game {

void TapaCofre::update(float) {
    const auto* caja = object().get<eng::BoxCollider>();
    eng::Sprite* dibujo = object().get_in_children<eng::Sprite>();
    if (!caja || !dibujo) return;
    dibujo->picture = caja->enabled() ? cerrado : abierto;
}

void TapaCofre::describe(eng::ClassBuilder<TapaCofre>& c) {
    c.field("cerrado", &TapaCofre::cerrado).field("abierto", &TapaCofre::abierto);
}

}  // namespace game
