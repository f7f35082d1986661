#pragma once
// Registration of the start screen, tutorial and prompt components.
namespace game {
void register_menu_components();
}
