#pragma once
// What the scenario harness needs of the engine modules beyond the core: their component classes
// registered, their systems in the frame, and the animation triggers fired.
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Runtime;
class Animator;
}  // namespace eng

namespace scenario {

void register_engine_components();
// Adds the physics (and any other) systems to the runtime; `owned` keeps them alive.
void add_engine_systems(eng::Runtime& runtime, std::vector<std::shared_ptr<void>>& owned);
std::vector<std::string> fired_triggers(const eng::Animator& animator);

}  // namespace scenario
