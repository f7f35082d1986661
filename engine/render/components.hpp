#pragma once
// Registers the render module's components: Camera and Sprite.
namespace eng {
void register_render_components();
}
