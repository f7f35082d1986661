#pragma once
// Draws laid-out canvases: images stretched over their rectangles, text labels, and the looks of
// buttons (dimmed while not interactable, darker and smaller while held), and a ring around the
// button that has the keyboard focus.
#include "engine/render/picture_library.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/layout.hpp"

namespace eng {

class UiPainter {
  public:
    explicit UiPainter(const PictureLibrary& pictures) : pictures_(pictures) {}
    void draw(Renderer& renderer, const CanvasLayout& layout, const ScreenMap& screen,
              const Button* focus = nullptr);

  private:
    const PictureLibrary& pictures_;
};

// The tint a button's look multiplies everything inside it by.
Color button_look(const Button* button);

}  // namespace eng
