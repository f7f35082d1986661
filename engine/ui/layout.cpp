/*
 * Flattens the canvas trees into one list of screen rectangles, which drawing reads forwards and
 * touch tests read backwards. build() starts the list anew and visit() adds each parent before its
 * children. Nodes hold plain pointers, so the list must be rebuilt before use once an object in it
 * is gone.
 */
#include "engine/ui/layout.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace eng {

namespace {

Vec2 lerp(const ScreenRect& r, Vec2 t) {
    return {r.min.x + (r.max.x - r.min.x) * t.x, r.min.y + (r.max.y - r.min.y) * t.y};
}

// A nested canvas is reached by visit() from the outer one; starting from it too would list its
// objects twice.
bool has_canvas_above(const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p->get<Canvas>()) return true;
    return false;
}

// The look of a held button: a little smaller.
constexpr float kHeldScale = 0.94f;

}  // namespace

void CanvasLayout::build(const Runtime& runtime, const ScreenMap& screen) {
    nodes_.clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : runtime.find_components<Canvas>())
        if (c->enabled() && c->object().shown() && !has_canvas_above(c->object()))
            canvases.push_back(c);
    // Stable, so canvases with equal sort_order keep the order they were found in.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order < b->sort_order;
    });
    const ScreenRect area = screen.visible();
    for (Canvas* c : canvases) {
        Object& root = c->object();
        const Button* button = root.get<Button>();
        nodes_.push_back({&root, area, 1.0f, button});
        for (Object* child : root.children()) visit(*child, area, Affine2{}, button);
    }
}

void CanvasLayout::visit(Object& o, const ScreenRect& parent, const Affine2& frame,
                         const Button* button) {
    // Returning here drops the whole subtree, not just this object.
    if (!o.shown_self() || o.destroying()) return;
    // Layout happens in the parent's unscaled space; `frame` carries the scales above to screen.
    const UiRect* u = o.get<UiRect>();
    Vec2 amin = u ? u->anchor_min : Vec2{0.0f, 0.0f};
    Vec2 amax = u ? u->anchor_max : Vec2{1.0f, 1.0f};
    Vec2 pivot = u ? u->pivot : Vec2{0.5f, 0.5f};
    Vec2 extra = u ? u->size : Vec2{0.0f, 0.0f};
    Vec2 a0 = lerp(parent, amin), a1 = lerp(parent, amax);
    // In a parent 1280 wide, anchors 0 and 1 with size -40 give 1240; with pivot 0.5 the anchor is
    // 640, so the left edge is 640 - 620 = 20.
    Vec2 size = (a1 - a0) + extra;
    Vec2 anchor = a0 + Vec2{(a1.x - a0.x) * pivot.x, (a1.y - a0.y) * pivot.y};
    Vec2 at = anchor + o.local_position().xy();
    Vec2 min = at - Vec2{size.x * pivot.x, size.y * pivot.y};
    ScreenRect local{min, min + size};

    if (const Button* b = o.get<Button>()) button = b;
    Vec3 s = o.local_scale();
    Vec2 scale{s.x, s.y};
    // Only the button's own object shrinks; children inherit it through the frame, and repeating
    // it would give 0.94 * 0.94 one level down.
    if (button && button == o.get<Button>() && button->held()) scale = scale * kHeldScale;
    // Applied right to left: pivot to the origin, scale, back again, then the scales from above.
    Affine2 here = frame * Affine2::translate(at) * Affine2::scale(scale) * Affine2::translate(-at);

    Vec2 p0 = here.apply(local.min), p1 = here.apply(local.max);
    // A negative scale swaps the corners, so they are put back in order.
    ScreenRect rect{{std::min(p0.x, p1.x), std::min(p0.y, p1.y)},
                    {std::max(p0.x, p1.x), std::max(p0.y, p1.y)}};
    float text_scale = std::abs(here.apply_vector({0.0f, 1.0f}).y);
    nodes_.push_back({&o, rect, text_scale, button});
    // Children get the unscaled rectangle; passing rect would apply the scales twice.
    for (Object* child : o.children()) visit(*child, local, here, button);
}

const UiNode* CanvasLayout::hit(Vec2 point) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!it->rect.contains(point)) continue;
        const Object& o = *it->object;
        if (o.get<Canvas>()) continue;  // the canvas itself catches nothing
        const Button* b = o.get<Button>();
        const Image* img = o.get<Image>();
        // A button that is enabled but not interactable still catches the touch, so nothing
        // beneath it is pressed.
        if ((b && b->enabled()) || (img && img->enabled() && img->raycast_target)) return &*it;
    }
    return nullptr;
}

Button* CanvasLayout::button_at(Vec2 point) const {
    const UiNode* n = hit(point);
    if (!n || !n->button) return nullptr;
    Button* b = const_cast<Button*>(n->button);
    // The button may sit above the caught node, as when an image inside it is touched.
    return b->enabled() && b->interactable ? b : nullptr;
}

const UiNode* CanvasLayout::find(const Object& object) const {
    for (const auto& n : nodes_)
        if (n.object == &object) return &n;
    return nullptr;
}

}  // namespace eng
