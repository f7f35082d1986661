#pragma once
// Registration of the world map's components.
namespace game {
void register_map_components();
}
