#pragma once
// Registers the UI components: Text, Image, Button, Canvas and UiRect.
namespace eng {
void register_ui_components();
}
