#pragma once
// Polygon helpers behind the tessellator: winding, ear clipping and outline strokes.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

using Contour = std::vector<Vec2>;

inline float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Positive for counterclockwise (y-up) contours.
float signed_area(const Contour& points);
// Drops repeated neighbours (closing point included) so every edge has a length.
Contour without_repeats(const Contour& points, float epsilon = 1e-6f);
// True when two edges that are not neighbours cross or touch.
bool self_intersects(const Contour& points);
// Ear clipping of a simple polygon of either winding; indices into `points`, counterclockwise
// triangles. Empty when the polygon cannot be cut (degenerate or not simple).
std::vector<std::uint32_t> ear_clip(const Contour& points);
// Triangles over a convex polygon of n corners (indices 0..n-1 in order), cut so each one stays
// wide: a big middle triangle, then each remaining arc halved. The software rasterizer walks
// every triangle's bounding box, so a fan's long thin slices cost several times their area at
// most angles; wide triangles stay cheap however the picture is turned.
std::vector<std::uint32_t> convex_triangles(std::size_t n);
// The same cut turned to start at the corner that gives the shortest edges (so a rhombus is cut
// along its short diagonal). Indices into `points`.
std::vector<std::uint32_t> convex_triangles(const Contour& points);
// True when every corner turns the same way (straight corners allowed).
bool is_convex(const Contour& points);

// A band of `width` centred on a closed contour: mitred joins, bevelled where a corner is
// sharper than the mitre limit allows. Positions and triangles, appended.
struct Strip {
    std::vector<Vec2> positions;
    std::vector<std::uint32_t> indices;
};
void stroke_closed(const Contour& points, float width, Strip& out);

}  // namespace eng
