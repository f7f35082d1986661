#pragma once
// Registers every component class of the game with the engine's registry.
namespace game {
void register_components();
}
