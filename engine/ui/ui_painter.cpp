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
    if (!button->interactable) return button->dimmed_when_off ? kDimmed : Color{};
    if (button->held()) return {0.8f, 0.8f, 0.8f, 1.0f};
    return {};
}

namespace {

Align align_of(const std::string& a) {
    if (a == "left") return Align::Left;
    if (a == "right") return Align::Right;
    return Align::Centre;
}

}  // namespace

void UiPainter::draw(Renderer& renderer, const CanvasLayout& layout, const ScreenMap& screen) {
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
            float x = align == Align::Left    ? min.x
                      : align == Align::Right ? max.x
                                              : (min.x + max.x) * 0.5f;
            renderer.draw_text(t->text, t->font_size * n.scale * screen.scale(), t->color * look,
                               {x, y}, align, VAlign::Centre);
        }
    }
}

}  // namespace eng
