#pragma once
// How the headless driver presses buttons and keys: as a tap would, only on buttons that are
// shown and interactable.
#include "apps/saltarin/driver.hpp"

namespace eng {
class Platform;
}

namespace app {

DriverHooks headless_hooks(eng::Platform& platform);

}  // namespace app
