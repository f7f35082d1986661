#pragma once
// Registration of the level elements: moving hazards and platforms, levers, rotating bars, the
// path marker, reactive platforms, blocks, enemies, saws and bouncy ground.
namespace game {

void register_element_components();

}  // namespace game
