/*
 * Moves the focus between the buttons of a canvas layout without a pointer. Both public functions
 * start from the same candidate list, rebuilt on each call, whose order follows the layout's
 * nodes. Arrow moves pick the candidate with the lowest score, while Next steps through the list.
 */
#include "engine/input/focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/button.hpp"

namespace eng {

namespace {

struct Candidate {
    Button* button;
    Vec2 centre;
};

std::vector<Candidate> candidates(const CanvasLayout& layout) {
    std::vector<Candidate> out;
    for (const UiNode& n : layout.nodes()) {
        Button* b = n.object->get<Button>();
        if (!b || n.button != b) continue;
        // A button is left out when a hit test at its centre finds something else, such as another
        // button on top.
        if (layout.button_at(n.rect.centre()) != b) continue;
        bool seen =
            std::any_of(out.begin(), out.end(), [&](const Candidate& c) { return c.button == b; });
        if (!seen) out.push_back({b, n.rect.centre()});
    }
    return out;
}

// Distance along the arrow and across it; the across part counts double so that a button in
// line wins over a nearer one off to the side.
float arrow_score(Vec2 from, Vec2 to, FocusMove move) {
    // y grows downwards. Moving right from (0, 0), a button at (100, 0) scores 100 and a nearer
    // one at (60, 30) scores 60 + 2 * 30 = 120, so the first wins.
    Vec2 d = to - from;
    float along = 0.0f, across = 0.0f;
    switch (move) {
        case FocusMove::Right:
            along = d.x, across = d.y;
            break;
        case FocusMove::Left:
            along = -d.x, across = d.y;
            break;
        case FocusMove::Down:
            along = d.y, across = d.x;
            break;
        case FocusMove::Up:
            along = -d.y, across = d.x;
            break;
        case FocusMove::Next:
            break;
    }
    // Rules out buttons behind or level with the start, and the start itself.
    if (along < 1.0f) return std::numeric_limits<float>::infinity();
    return along + 2.0f * std::abs(across);
}

}  // namespace

std::vector<Button*> focusable_buttons(const CanvasLayout& layout) {
    std::vector<Button*> out;
    for (const Candidate& c : candidates(layout)) out.push_back(c.button);
    return out;
}

Button* move_focus(const CanvasLayout& layout, const Button* from, FocusMove move) {
    std::vector<Candidate> all = candidates(layout);
    if (all.empty()) return nullptr;
    auto here =
        std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.button == from; });
    // A null `from`, or a button no longer offered, starts at the first candidate.
    if (here == all.end()) return all.front().button;
    if (move == FocusMove::Next) return (here + 1 == all.end() ? all.front() : *(here + 1)).button;
    // With nothing in that direction the focus stays put; on equal scores the earlier candidate
    // wins.
    Button* best = here->button;
    float best_score = std::numeric_limits<float>::infinity();
    for (const Candidate& c : all) {
        float s = arrow_score(here->centre, c.centre, move);
        if (s < best_score) best_score = s, best = c.button;
    }
    return best;
}

}  // namespace eng
