#pragma once
// How the headless driver presses buttons and keys: as a tap or a key would, reaching only
// buttons that are shown, interactable and not covered.
#include "apps/saltarin/driver.hpp"

namespace eng {
class Platform;
}

namespace app {

// Presses take one frame of `dt` seconds, as a tap does.
DriverHooks headless_hooks(eng::Platform& platform, float dt);

}  // namespace app
