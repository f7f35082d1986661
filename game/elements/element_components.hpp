#pragma once
// Registration of the reactive platforms, blocks, enemies, saws and bouncy ground.
namespace game {

void register_element_components();

}  // namespace game
