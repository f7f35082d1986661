/*
 * Registers the move budget and the enemy count as fields.
 */
#include "game/level/ajustes_nivel.hpp"

namespace game {

void AjustesNivel::describe(eng::ClassBuilder<AjustesNivel>& c) {
    c.field("movimientos", &AjustesNivel::movimientos).field("enemigos", &AjustesNivel::enemigos);
}

}  // namespace game
