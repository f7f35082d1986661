/*
 * Registers the bounce factor as a field under its own name.
 */
#include "game/elements/tierra_rebota.hpp"

namespace game {

void TierraRebota::describe(eng::ClassBuilder<TierraRebota>& c) {
    c.field("fuerzaRebote", &TierraRebota::fuerzaRebote);
}

}  // namespace game
