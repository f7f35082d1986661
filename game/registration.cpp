#include "game/registration.hpp"

#include "game/level/level_components.hpp"

namespace game {

void register_components() { register_level_components(); }

}  // namespace game
