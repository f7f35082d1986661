#pragma once
// Registers the animation components.
namespace eng {
void register_anim_components();
}
