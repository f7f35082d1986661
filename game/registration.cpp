#include "game/registration.hpp"

namespace game {
void register_components() {}
}  // namespace game
