#pragma once
// How the headless driver presses buttons and keys: as a tap would, only on buttons that are
// shown and interactable.
#include "apps/saltarin/driver.hpp"

namespace game {
class Session;
}

namespace app {

DriverHooks headless_hooks(game::Session& session);

}  // namespace app
