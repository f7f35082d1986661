#pragma once
// Registers the UI components: Text, Image and Button.
namespace eng {
void register_ui_components();
}
