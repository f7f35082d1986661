/*
 * Paints the node list in its given order, so later nodes cover earlier ones. Rectangles are
 * turned from reference to window pixels here, and each node's colours are multiplied by the look
 * of its nearest button. The focus ring comes last, over all canvases.
 */
#include "engine/ui/ui_painter.hpp"

#include "engine/core/object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace eng {

namespace {
constexpr Color kDimmed{0.55f, 0.55f, 0.55f, 0.6f};
}

Color button_look(const Button* button) {
    if (!button) return {};
    // Tested before held, so a button switched off during a press shows no pressed look.
    if (!button->interactable) return button->dimmed_when_off ? kDimmed : Color{};
    if (button->held()) return {0.8f, 0.8f, 0.8f, 1.0f};
    return {};
}

namespace {

// Any unknown word falls back to centre.
Align align_of(const std::string& a) {
    if (a == "left") return Align::Left;
    if (a == "right") return Align::Right;
    return Align::Centre;
}

// A bright frame with a dark edge, a little outside the button, readable on light and dark.
void draw_focus_ring(Renderer& renderer, ScreenRect r, float scale) {
    // The gap is from the button to the frame's outer edge; the width grows inwards from there.
    auto frame = [&](float gap, float width, Color color) {
        Vec2 min = r.min - Vec2{gap, gap}, max = r.max + Vec2{gap, gap};
        Vec2 size = max - min;
        renderer.fill_rect(min, {size.x, width}, color);
        renderer.fill_rect({min.x, max.y - width}, {size.x, width}, color);
        // The sides are shorter by one width at each end, since the top and bottom bars already
        // fill the corners.
        renderer.fill_rect({min.x, min.y + width}, {width, size.y - 2 * width}, color);
        renderer.fill_rect({max.x - width, min.y + width}, {width, size.y - 2 * width}, color);
    };
    // At scale 1 the dark band lies 11 to 8 pixels outside the button and the bright one 8 to 3,
    // so they meet without overlapping.
    frame(11.0f * scale, 3.0f * scale, {0.1f, 0.07f, 0.16f, 1.0f});
    frame(8.0f * scale, 5.0f * scale, {1.0f, 0.86f, 0.1f, 1.0f});
}

}  // namespace

void UiPainter::draw(Renderer& renderer, const CanvasLayout& layout, const ScreenMap& screen,
                     const Button* focus) {
    for (const UiNode& n : layout.nodes()) {
        const Object& o = *n.object;
        Color look = button_look(n.button);
        Vec2 min = screen.to_window(n.rect.min), max = screen.to_window(n.rect.max);
        if (const Image* img = o.get<Image>(); img && img->enabled()) {
            Color tint = img->tint * look;
            const Mesh* mesh = pictures_.find(img->picture);
            if (mesh && tint.a > 0.0f)
                renderer.draw_mesh(*mesh, Affine2::on_screen((min + max) * 0.5f, max - min), tint);
        }
        if (const Text* t = o.get<Text>(); t && t->enabled() && !t->text.empty()) {
            Align align = align_of(t->align);
            float y = (min.y + max.y) * 0.5f;
            // The point is the edge the text is aligned to: for a rectangle from 100 to 300, left
            // gives 100, right 300 and centre 200.
            float x = align == Align::Left    ? min.x
                      : align == Align::Right ? max.x
                                              : (min.x + max.x) * 0.5f;
            // Font size 32 in a held button (0.94) on a window at scale 2 is drawn at 60.16.
            renderer.draw_text(t->text, t->font_size * n.scale * screen.scale(), t->color * look,
                               {x, y}, align, VAlign::Centre);
        }
    }
    if (!focus) return;
    // A focused button that is hidden has no node, so no ring is drawn.
    if (const UiNode* n = layout.find(focus->object()))
        draw_focus_ring(renderer, {screen.to_window(n->rect.min), screen.to_window(n->rect.max)},
                        screen.scale());
}

}  // namespace eng
