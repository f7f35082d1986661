/*
 * Turns the JSON description of a picture into one flat list of coloured vertices and triangles.
 * The parsing helpers take a Node and throw Failure at the first fault, which tessellate_picture
 * catches, so a picture comes out whole or as a single error. Builder walks the shape tree depth
 * first: each drawn shape becomes a Geometry in its own units, kept for reuse, and then its fill
 * and its outline go through the accumulated transform into the shared mesh. The order of
 * triangles in the mesh is the order of painting.
 */
#include "engine/render/tessellate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/affine.hpp"
#include "engine/render/geometry.hpp"

namespace eng {

namespace {

using nlohmann::json;

constexpr float kPi = 3.14159265358979323846f;
constexpr int kMaxSegments = 512;
constexpr int kMaxCopies = 1000;
constexpr int kMaxDepth = 16;

// Thrown by fail() and caught in tessellate_picture: it carries the error out of any depth of the
// walk, so the helpers need no error returns.
struct Failure {
    PictureError error;
};

[[noreturn]] void fail(const std::string& pointer, std::string reason) {
    throw Failure{{pointer, std::move(reason)}};
}

// A JSON value with the pointer to where it sits, for error messages.
struct Node {
    // A reference, not a copy: the document must outlive the Node, and geometry_of uses the
    // address of this value to tell shapes apart.
    const json& value;
    std::string pointer;

    bool has(const char* key) const { return value.contains(key); }
    // Throws json's own exception when the key is missing, so callers test has() first.
    Node at(const char* key) const { return {value.at(key), pointer + "/" + key}; }
    Node at(std::size_t i) const { return {value.at(i), pointer + "/" + std::to_string(i)}; }
};

float to_number(const Node& n) {
    if (!n.value.is_number()) fail(n.pointer, "must be a number");
    double v = n.value.get<double>();
    if (!std::isfinite(v)) fail(n.pointer, "must be a finite number");
    return static_cast<float>(v);
}

// An absent key gives the fallback without a range check, so callers must pass one that lies
// within lo and hi. Both ends of the range are accepted.
float number(const Node& shape, const char* key, float fallback, float lo, float hi) {
    if (!shape.has(key)) return fallback;
    Node n = shape.at(key);
    float v = to_number(n);
    if (v < lo || v > hi)
        fail(n.pointer, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return v;
}

// The lower bound is open, which number() cannot express: 0 is refused, while hi itself passes.
// The fallback is not checked here either.
float positive(const Node& shape, const char* key, float fallback, float hi = 1000.0f) {
    if (!shape.has(key)) return fallback;
    Node n = shape.at(key);
    float v = to_number(n);
    if (!(v > 0.0f) || v > hi)
        fail(n.pointer, "must be a positive number up to " + std::to_string(hi));
    return v;
}

// Sides of a circle or an ellipse that does not give its own: 48 for one as wide as the picture,
// fewer for small ones (a side strays from the curve by about radius * (pi / sides)^2 / 2, so the
// count goes with the square root of the radius), never under 12. Level 1's flowers and pebbles
// were half of all the triangles a frame sent.
int round_segments(float radius) {
    // A radius of 0.5 gives 48 sides and 0.125 gives 24. A radius of 0.02 works out at 10 and is
    // raised to 12, and anything above 0.5 stays at 48.
    float sides = 48.0f * std::sqrt(std::max(radius, 0.0f) / 0.5f);
    return std::clamp(int(std::ceil(sides)), 12, 48);
}

int integer(const Node& shape, const char* key, int fallback, int lo, int hi) {
    if (!shape.has(key)) return fallback;
    Node n = shape.at(key);
    // Looks at how the number was written: 5.0 parses as a floating-point value and is refused,
    // though it is whole.
    if (!n.value.is_number_integer()) fail(n.pointer, "must be a whole number");
    // Compared at 64 bits before it is narrowed, so 4294967301 is refused instead of turning into
    // 5.
    auto v = n.value.get<std::int64_t>();
    if (v < lo || v > hi)
        fail(n.pointer, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return static_cast<int>(v);
}

Vec2 to_vec2(const Node& n) {
    if (!n.value.is_array() || n.value.size() != 2) fail(n.pointer, "must be [x, y]");
    // A plain 0 could also mean a null const char*, which would make the choice between the two
    // at() overloads ambiguous. The 1 has no second reading.
    return {to_number(n.at(std::size_t{0})), to_number(n.at(1))};
}

Vec2 vec2(const Node& shape, const char* key, Vec2 fallback) {
    return shape.has(key) ? to_vec2(shape.at(key)) : fallback;
}

Vec2 size2(const Node& shape, const char* key, Vec2 fallback) {
    Vec2 v = vec2(shape, key, fallback);
    if (!(v.x > 0.0f && v.y > 0.0f)) fail(shape.pointer + "/" + key, "sizes must be positive");
    return v;
}

Vec2 required_vec2(const Node& shape, const char* key) {
    if (!shape.has(key)) fail(shape.pointer, std::string("needs \"") + key + "\"");
    return to_vec2(shape.at(key));
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color to_color(const Node& n) {
    if (n.value.is_string()) {
        const auto& s = n.value.get_ref<const std::string&>();
        const bool short_form = s.size() == 4 || s.size() == 5;
        // The four lengths let through leave three or four channels after the '#', so k stays
        // within ch. An empty string fails on its size before s[0] is looked at.
        if ((!short_form && s.size() != 7 && s.size() != 9) || s[0] != '#')
            fail(n.pointer, "a colour is \"#rgb\", \"#rgba\", \"#rrggbb\" or \"#rrggbbaa\"");
        float ch[4] = {1, 1, 1, 1};
        const std::size_t step = short_form ? 1 : 2;
        // With a step of 1 both digits are the same character, which doubles it: #f80 reads as ff,
        // 88, 00, or 1, 0.533, 0, just like #ff8800. The fourth channel stays 1 when no alpha is
        // given.
        for (std::size_t i = 1, k = 0; i < s.size(); i += step, ++k) {
            int hi = hex_digit(s[i]), lo = hex_digit(s[i + step - 1]);
            if (hi < 0 || lo < 0) fail(n.pointer, "bad hex digit in colour \"" + s + "\"");
            ch[k] = float(hi * 16 + lo) / 255.0f;
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    if (n.value.is_array() && (n.value.size() == 3 || n.value.size() == 4)) {
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < n.value.size(); ++i) {
            ch[i] = to_number(n.at(i));
            if (ch[i] < 0.0f || ch[i] > 1.0f) fail(n.at(i).pointer, "colour parts are 0..1");
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    fail(n.pointer, "a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
}

// Refuses keys the shape does not use, so a misspelt "raduis" is an error and not a silent
// default. Keys starting with '_' are notes. The common list admits fill and outline for every
// type, which is why shape() has to refuse them on groups, repeats and scatters itself.
void check_keys(const Node& n, std::initializer_list<const char*> own) {
    static const char* const common[] = {"type", "fill", "outline", "offset", "rotation", "scale"};
    for (auto it = n.value.begin(); it != n.value.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '_') continue;
        bool known = std::find(std::begin(common), std::end(common), key) != std::end(common) ||
                     std::find_if(own.begin(), own.end(),
                                  [&](const char* k) { return key == k; }) != own.end();
        if (!known) {
            std::string list = "type, fill, outline, offset, rotation, scale";
            for (const char* k : own) list += std::string(", ") + k;
            fail(n.pointer + "/" + key, "unknown key \"" + key + "\" (known: " + list + ")");
        }
    }
}

// ---- paint ------------------------------------------------------------------------------

struct Paint {
    enum class Kind { None, Solid, Linear, Radial } kind = Kind::None;
    // For a solid fill only a counts. A linear fill runs from a to b along dir, a unit vector; a
    // radial one has a at the centre and b at the edge.
    Color a, b;
    Vec2 dir{0, 1};
};

// The keys present choose the kind: from or to means linear, otherwise centre or edge means
// radial. An object with only an angle matches neither and reaches the last fail(). Without a fill
// key the kind stays None, which shape() accepts if there is an outline.
Paint parse_fill(const Node& shape) {
    Paint p;
    if (!shape.has("fill")) return p;
    Node f = shape.at("fill");
    if (!f.value.is_object()) {
        p.kind = Paint::Kind::Solid;
        p.a = to_color(f);
        return p;
    }
    if (f.has("from") || f.has("to")) {
        for (auto it = f.value.begin(); it != f.value.end(); ++it)
            if (it.key() != "from" && it.key() != "to" && it.key() != "angle")
                fail(f.pointer + "/" + it.key(), "a linear fill has from, to and angle");
        if (!f.has("from") || !f.has("to")) fail(f.pointer, "a linear fill needs from and to");
        p.kind = Paint::Kind::Linear;
        p.a = to_color(f.at("from"));
        p.b = to_color(f.at("to"));
        // The default of 90 degrees makes dir (0, 1), so the from colour sits at the lowest y of
        // the shape and the to colour at the highest.
        float angle = number(f, "angle", 90.0f, -360.0f, 360.0f) * kDegToRad;
        p.dir = {std::cos(angle), std::sin(angle)};
        return p;
    }
    if (f.has("centre") || f.has("edge")) {
        for (auto it = f.value.begin(); it != f.value.end(); ++it)
            if (it.key() != "centre" && it.key() != "edge")
                fail(f.pointer + "/" + it.key(), "a radial fill has centre and edge");
        if (!f.has("centre") || !f.has("edge"))
            fail(f.pointer, "a radial fill needs centre and edge");
        p.kind = Paint::Kind::Radial;
        p.a = to_color(f.at("centre"));
        p.b = to_color(f.at("edge"));
        return p;
    }
    fail(f.pointer, "a fill object is {from, to, angle} or {centre, edge}");
}

Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// ---- shape geometry in the shape's own units ---------------------------------------------

struct Geometry {
    // Positions and indices, three per triangle, make the fill. The outlines are separate closed
    // loops for the stroke and need not share the fill's points, as spikes() shows.
    std::vector<Vec2> positions;
    std::vector<std::uint32_t> indices;
    std::vector<Contour> outlines;
    bool radial_ok = true;  // false when the fill has no inner vertices to carry a radial fill
};

// Fan from the origin: right for every shape that is star-shaped around its centre.
Geometry fan(Contour contour) {
    Geometry g;
    // A repeated point would give a fan triangle of no area and an outline side of no length.
    contour = without_repeats(contour);
    g.positions.push_back({0, 0});
    const auto n = static_cast<std::uint32_t>(contour.size());
    for (Vec2 p : contour) g.positions.push_back(p);
    // The modulo closes the fan. Four points give {0, 1, 2}, {0, 2, 3}, {0, 3, 4} and {0, 4, 1},
    // where 0 is the centre and the contour starts at 1.
    for (std::uint32_t i = 0; i < n; ++i)
        g.indices.insert(g.indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    g.outlines.push_back(std::move(contour));
    return g;
}

// Wide triangles over a convex outline, no centre vertex (so no radial fill).
Geometry convex(Contour contour) {
    Geometry g;
    // Repeats have to go before the cut, because the indices count the points of the cleaned
    // contour.
    contour = without_repeats(contour);
    g.indices = convex_triangles(contour);
    g.positions = contour;
    g.outlines.push_back(std::move(contour));
    // In a circle cut this way all vertices are equally far from the middle, so a radial fill
    // would show the edge colour throughout.
    g.radial_ok = false;
    return g;
}

// Round shapes keep the fan when the fill is radial: its centre vertex carries the centre colour.
Geometry round_fill(Contour contour, bool radial) {
    return radial ? fan(std::move(contour)) : convex(std::move(contour));
}

Contour ellipse_points(Vec2 radii, int segments) {
    Contour c;
    // Stops one step short of the full turn because contours close themselves: 4 segments give 0,
    // 90, 180 and 270 degrees.
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * kPi * float(i) / float(segments);
        c.push_back({radii.x * std::cos(t), radii.y * std::sin(t)});
    }
    return c;
}

constexpr Vec2 kQuarterTurns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

Contour rounded_box_points(Vec2 size, float radius, int segments) {
    Vec2 h = size * 0.5f;
    const Vec2 centres[4] = {{h.x - radius, h.y - radius},
                             {-h.x + radius, h.y - radius},
                             {-h.x + radius, -h.y + radius},
                             {h.x - radius, -h.y + radius}};
    Contour c;
    for (int corner = 0; corner < 4; ++corner) {
        // Both ends of the arc are included, segments + 1 points a corner, and rounded_box finds
        // its corners by that stride. When the radius is half a side, two neighbouring arcs meet
        // in the same point twice; the repeat stays in so that the stride holds.
        for (int i = 0; i <= segments; ++i) {
            float t = (float(corner) + float(i) / float(segments)) * kPi * 0.5f;
            Vec2 dir{std::cos(t), std::sin(t)};
            // Exact at the arc ends, so the straight sides stay exactly upright and level.
            if (i == 0 || i == segments) dir = kQuarterTurns[(corner + (i == 0 ? 0 : 1)) % 4];
            c.push_back(centres[corner] + dir * radius);
        }
    }
    return c;
}

// Corner fans around their own centres plus five rectangles between them (the four sides and
// the middle): short wide triangles, and upright rectangles the software renderer fills as
// rectangles. Corners and centres are shared, so no edge ends in the middle of another.
Geometry rounded_box(Vec2 size, float radius, int segments) {
    Geometry g;
    g.positions = rounded_box_points(size, radius, segments);
    const auto per_corner = std::uint32_t(segments + 1);
    // The arcs come first in corner order, then the four corner centres. With 8 segments
    // per_corner is 9, the arcs fill 0 to 35 and the centres are 36 to 39.
    const auto centre = std::uint32_t(g.positions.size());
    const Vec2 h = size * 0.5f - Vec2{radius, radius};
    g.positions.insert(g.positions.end(), {{h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}, {h.x, -h.y}});
    auto first = [&](std::uint32_t k) { return k * per_corner; };
    auto last = [&](std::uint32_t k) { return k * per_corner + per_corner - 1; };
    for (std::uint32_t k = 0; k < 4; ++k)
        for (std::uint32_t i = 0; i + 1 < per_corner; ++i)
            g.indices.insert(g.indices.end(), {centre + k, first(k) + i, first(k) + i + 1});
    auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
    };
    // For k = 0 with 8 segments the quad is 8, 9, 37, 36: the end of the first arc, the start of
    // the second and the two centres below them. The modulo joins the last corner to the first.
    for (std::uint32_t k = 0; k < 4; ++k)  // the side between corner k and corner k + 1
        quad(last(k), first((k + 1) % 4), centre + (k + 1) % 4, centre + k);
    quad(centre, centre + 1, centre + 2, centre + 3);
    // The stroke gets a cleaned copy of the points, while g.positions keeps its repeats for
    // first() and last(). The flat triangles those repeats cause are dropped later in emit().
    g.outlines.push_back(without_repeats(rounded_box_points(size, radius, segments)));
    g.radial_ok = false;
    return g;
}

// radial_ok stays true without a centre vertex, since two different radii are enough to blend
// between. emit_fill counts from distance 0, so with an outer radius of 0.5 and an inner one of
// 0.4 the inner edge starts at 0.8 of the way to the edge colour.
Geometry ring(float outer, float inner, float start, float end, int segments) {
    Geometry g;
    // The tolerance keeps float rounding in end - start from turning a full ring into an arc,
    // which would have a seam and an outline running across it.
    const bool full = end - start >= 360.0f - 1e-3f;
    // Segments are given for a whole turn and an arc takes its share: 64 over 90 degrees gives 16
    // steps, so 17 pairs of points and 16 quads. Even the shortest arc gets 2 steps.
    const int steps = std::max(2, int(std::ceil(float(segments) * (end - start) / 360.0f)));
    const int count = full ? steps : steps + 1;
    for (int i = 0; i < count; ++i) {
        float t = (start + (end - start) * float(i) / float(steps)) * kDegToRad;
        Vec2 dir{std::cos(t), std::sin(t)};
        // Pairs are interleaved: the outer point of step i is at 2 * i and the inner one at 2 * i
        // + 1. The quads and the outlines below both rely on this.
        g.positions.push_back(dir * outer);
        g.positions.push_back(dir * inner);
    }
    const int quads = full ? count : count - 1;
    for (int i = 0; i < quads; ++i) {
        auto o0 = std::uint32_t(2 * i), i0 = o0 + 1;
        // On a full ring the modulo joins the last pair to the first. On an arc i + 1 stays below
        // count, so it changes nothing.
        auto o1 = std::uint32_t(2 * ((i + 1) % count)), i1 = o1 + 1;
        g.indices.insert(g.indices.end(), {o0, o1, i1, o0, i1, i0});
    }
    Contour outer_c, inner_c;
    for (int i = 0; i < count; ++i) {
        outer_c.push_back(g.positions[std::size_t(2 * i)]);
        inner_c.push_back(g.positions[std::size_t(2 * i + 1)]);
    }
    std::reverse(inner_c.begin(), inner_c.end());
    // The two edges of a full ring do not meet, so they are stroked as separate loops. An arc is
    // one loop, out along the outer edge and back along the reversed inner one, with its two ends
    // closed by straight sides.
    if (full) {
        g.outlines.push_back(std::move(outer_c));
        g.outlines.push_back(std::move(inner_c));
    } else {
        outer_c.insert(outer_c.end(), inner_c.begin(), inner_c.end());
        g.outlines.push_back(std::move(outer_c));
    }
    return g;
}

Geometry ear_clipped(const Node& at, Contour contour) {
    contour = without_repeats(contour);
    if (contour.size() < 3) fail(at.pointer, "needs at least three distinct points");
    // Three points on one line can be distinct and still have nothing between them to fill.
    if (std::fabs(signed_area(contour)) < 1e-8f) fail(at.pointer, "encloses no area");
    if (self_intersects(contour)) fail(at.pointer, "edges cross each other (not a simple polygon)");
    Geometry g;
    // Convex outlines get the wide cut; the rest are ear clipped.
    g.indices = is_convex(contour) ? convex_triangles(contour) : ear_clip(contour);
    // An empty result from the cut is reported here, with the pointer of the culprit, instead of
    // passing on a fill without triangles.
    if (g.indices.empty()) fail(at.pointer, "cannot be cut into triangles");
    g.positions = contour;
    g.outlines.push_back(std::move(contour));
    g.radial_ok = false;
    return g;
}

Geometry polygon(const Node& shape) {
    if (!shape.has("points")) fail(shape.pointer, "needs \"points\"");
    Node pts = shape.at("points");
    if (!pts.value.is_array()) fail(pts.pointer, "must be a list of [x, y]");
    if (pts.value.size() > 4096) fail(pts.pointer, "too many points");
    Contour c;
    for (std::size_t i = 0; i < pts.value.size(); ++i) c.push_back(to_vec2(pts.at(i)));
    // Passes the points node, so a fault in the outline is reported at /points and not at the
    // shape as a whole.
    return ear_clipped(pts, std::move(c));
}

Geometry star(const Node& shape, bool radial) {
    int points = integer(shape, "points", 5, 3, 64);
    float outer = positive(shape, "outer", 0.5f);
    float inner = positive(shape, "inner", 0.22f);
    if (inner >= outer) fail(shape.pointer + "/inner", "must be smaller than outer");
    Contour c;
    for (int i = 0; i < points * 2; ++i) {
        float t = kPi * 0.5f + kPi * float(i) / float(points);  // first point straight up
        // Tips land on even indices and inner corners on odd ones; the cut below depends on that.
        c.push_back(Vec2{std::cos(t), std::sin(t)} * (i % 2 == 0 ? outer : inner));
    }
    if (radial) return fan(std::move(c));
    // The inner polygon cut wide, then one triangle per tip: cheaper to fill than the fan.
    Geometry g;
    g.positions = c;
    const auto n = std::uint32_t(points);
    // The cut numbers the inner corners 0 to n - 1, and 2 * i + 1 turns that into their place in
    // the contour. They form a regular polygon, so the convex cut fits for any inner radius.
    for (std::uint32_t i : convex_triangles(n)) g.indices.push_back(2 * i + 1);
    // Each tip joins the inner corners on both sides of it. With 5 points, tip 0 gives {9, 0, 1}
    // and tip 1 gives {1, 2, 3}. Adding 2 * n before taking 1 away keeps the unsigned sum from
    // wrapping below zero at k = 0.
    for (std::uint32_t k = 0; k < n; ++k)
        g.indices.insert(g.indices.end(), {(2 * k + 2 * n - 1) % (2 * n), 2 * k, 2 * k + 1});
    g.outlines.push_back(std::move(c));
    g.radial_ok = false;
    return g;
}

Geometry heart(const Node& shape) {
    Vec2 size = size2(shape, "size", {1, 1});
    int segments = integer(shape, "segments", 64, 16, kMaxSegments);
    // The classic heart curve spans x in [-16, 16] and y in [-17, 11.92]; centred in its box.
    Contour c;
    for (int i = 0; i < segments; ++i) {
        float t = 2.0f * kPi * float(i) / float(segments);
        float s = std::sin(t);
        float x = 16.0f * s * s * s;
        float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // Brings the curve into a box of the given size around the origin: the bottom tip at y =
        // -17 becomes -14.46 / 28.93, about -0.5, and x = 16 becomes 0.5.
        c.push_back({x / 32.0f * size.x, (y + 2.54f) / 28.93f * size.y});
    }
    // The notch at the top makes the curve concave, so it goes through the general cut.
    return ear_clipped(shape, std::move(c));
}

Geometry spikes(const Node& shape) {
    int count = integer(shape, "count", 5, 1, 256);
    Vec2 size = size2(shape, "size", {1.0f, 0.5f});
    Geometry g;
    Contour outline;
    const float w = size.x / float(count), bottom = -size.y * 0.5f, top = size.y * 0.5f;
    for (int i = 0; i < count; ++i) {
        float x0 = -size.x * 0.5f + w * float(i);
        auto base = std::uint32_t(g.positions.size());
        g.positions.insert(g.positions.end(),
                           {{x0, bottom}, {x0 + w, bottom}, {x0 + w * 0.5f, top}});
        g.indices.insert(g.indices.end(), {base, base + 1, base + 2});
    }
    // Outline: along the tips left to right, then back along the base.
    outline.push_back({-size.x * 0.5f, bottom});
    for (int i = 0; i < count; ++i) {
        float x0 = -size.x * 0.5f + w * float(i);
        outline.push_back({x0 + w * 0.5f, top});
        // The outline's valleys lie 15% of the height above the base, at -0.175 for the default
        // size, while the filled triangles meet at -0.25. On the base itself they would touch the
        // closing bottom side. The last tip has no valley after it, only the corner added below
        // the loop.
        if (i + 1 < count) outline.push_back({x0 + w, bottom + size.y * 0.15f});
    }
    outline.push_back({size.x * 0.5f, bottom});
    g.outlines.push_back(std::move(outline));
    g.radial_ok = false;
    return g;
}

Geometry segment(const Node& shape, bool round) {
    Vec2 a = required_vec2(shape, "from"), b = required_vec2(shape, "to");
    float width = positive(shape, "width", round ? 0.1f : 0.05f);
    Vec2 d = b - a;
    if (d.length() < 1e-6f && !round) fail(shape.pointer, "from and to are the same point");
    // A capsule whose ends coincide is a dot; any direction does for it, and this one avoids
    // dividing by a zero length. A line in that state has already been refused.
    Vec2 dir = d.length() < 1e-6f ? Vec2{1, 0} : d / d.length();
    Vec2 n{-dir.y, dir.x};
    float h = width * 0.5f;
    Contour c;
    if (!round) {
        c = {a - n * h, b - n * h, b + n * h, a + n * h};
    } else {
        int segments = integer(shape, "segments", 12, 2, kMaxSegments);
        float base = std::atan2(dir.y, dir.x);
        // Each cap is a half turn of segments + 1 points, so the default 12 gives 26 points in
        // all. The first runs from the right of the direction past b to its left, and the second
        // goes on from there around a, which leaves the two long sides as the gaps between caps.
        for (int i = 0; i <= segments; ++i) {  // cap around b, then around a
            float t = base - kPi * 0.5f + kPi * float(i) / float(segments);
            c.push_back(b + Vec2{std::cos(t), std::sin(t)} * h);
        }
        for (int i = 0; i <= segments; ++i) {
            float t = base + kPi * 0.5f + kPi * float(i) / float(segments);
            c.push_back(a + Vec2{std::cos(t), std::sin(t)} * h);
        }
    }
    // Convex, so a fan from its middle; shift so the fan centre is the origin, then back.
    Vec2 mid = (a + b) * 0.5f;
    // fan() puts its centre vertex at the origin, so the contour is moved there first. Both the
    // positions and the outline must be moved back by the same amount.
    for (Vec2& p : c) p -= mid;
    Geometry g = fan(std::move(c));
    for (Vec2& p : g.positions) p += mid;
    for (Vec2& p : g.outlines[0]) p += mid;
    // There is a centre vertex, but measure() takes distances from the origin of the shape's
    // units, and mid need not be there.
    g.radial_ok = false;
    return g;
}

Geometry wave(const Node& shape) {
    float width = positive(shape, "width", 1.0f);
    float top = number(shape, "top", 0.0f, -100.0f, 100.0f);
    float bottom = number(shape, "bottom", -0.5f, -100.0f, 100.0f);
    float amplitude = number(shape, "amplitude", 0.05f, 0.0f, 100.0f);
    float waves = number(shape, "waves", 2.0f, 0.0f, 256.0f);
    float phase = number(shape, "phase", 0.0f, -100.0f, 100.0f);
    int segments = integer(shape, "segments", 64, 2, 4096);
    // Keeps the whole crest above the base, so no column of the fill turns over. With the defaults
    // the lowest crest is at -0.05 and the base at -0.5.
    if (bottom >= top - amplitude)
        fail(shape.pointer + "/bottom", "must be below the lowest point of the wave");
    Geometry g;
    Contour crest;
    for (int i = 0; i <= segments; ++i) {
        float u = float(i) / float(segments);
        float x = (u - 0.5f) * width;
        // waves counts full periods across the width and phase is in whole turns: a phase of 0.25
        // starts the left edge on a crest.
        float y = top + amplitude * std::sin(2.0f * kPi * (waves * u + phase));
        g.positions.push_back({x, y});
        g.positions.push_back({x, bottom});
        crest.push_back({x, y});
        if (i > 0) {
            // Each step adds a crest point at 2 * i and a base point at 2 * i + 1. The first
            // column, at i = 1, gives {1, 3, 2} and {1, 2, 0}.
            auto t1 = std::uint32_t(2 * i), b1 = t1 + 1, t0 = t1 - 2, b0 = t1 - 1;
            g.indices.insert(g.indices.end(), {b0, b1, t1, b0, t1, t0});
        }
    }
    // Once reversed at the end, the loop goes from the lower left corner along the crest, left to
    // right, to the lower right corner. Closing it draws the base as one straight side.
    Contour outline(crest.rbegin(), crest.rend());
    outline.insert(outline.begin(), Vec2{width * 0.5f, bottom});
    outline.push_back({-width * 0.5f, bottom});
    std::reverse(outline.begin(), outline.end());
    g.outlines.push_back(std::move(outline));
    g.radial_ok = false;
    return g;
}

// ---- the walk over the shape tree -------------------------------------------------------

struct Context {
    // Each shape works on its own copy, so nothing it changes reaches its siblings. xf takes the
    // shape's units to picture units, and alpha multiplies the alpha of fills and outlines alike.
    Affine2 xf;
    float alpha = 1.0f;
    int depth = 0;
};

class Builder {
  public:
    Mesh mesh;

    void shapes(const Node& list, const Context& ctx) {
        if (!list.value.is_array()) fail(list.pointer, "must be a list of shapes");
        for (std::size_t i = 0; i < list.value.size(); ++i) shape(list.at(i), ctx);
    }

    void shape(const Node& n, const Context& parent) {
        if (!n.value.is_object()) fail(n.pointer, "a shape is an object with a \"type\"");
        // Bounds the recursion. Shapes at the top have a parent depth of 0, so 17 levels pass and
        // an 18th fails.
        if (parent.depth > kMaxDepth) fail(n.pointer, "shapes nest too deep");
        if (!n.has("type") || !n.value.at("type").is_string())
            fail(n.pointer + "/type", "needs a \"type\" string");
        const std::string type = n.value.at("type").get<std::string>();
        Context ctx = parent;
        // The right-hand transform applies first: a point is placed by the shape's own transform
        // and then by those of the nodes around it.
        ctx.xf = parent.xf * local_transform(n);
        ctx.depth = parent.depth + 1;

        if (type == "group" || type == "repeat" || type == "scatter") {
            if (n.has("fill") || n.has("outline"))
                fail(n.pointer,
                     "a " + type + " has no fill or outline of its own; set them on its shapes");
            if (type == "group") {
                check_keys(n, {"shapes"});
                if (!n.has("shapes")) fail(n.pointer, "a group needs \"shapes\"");
                shapes(n.at("shapes"), ctx);
            } else if (type == "repeat") {
                repeat(n, ctx);
            } else {
                scatter(n, ctx);
            }
            return;
        }
        Paint fill = parse_fill(n);
        const Geometry& g = geometry_of(type, n, fill.kind == Paint::Kind::Radial);
        if (fill.kind == Paint::Kind::Radial && !g.radial_ok)
            fail(n.pointer + "/fill",
                 "a radial fill needs a round shape (circle, ellipse, box, "
                 "rounded_box, star, ring)");
        std::optional<std::pair<Color, float>> outline;
        if (n.has("outline")) outline = parse_outline(n.at("outline"));
        if (fill.kind == Paint::Kind::None && !outline)
            fail(n.pointer, "draws nothing: give it a fill or an outline");
        // The fill goes in before the outline, so the stroke lies over the edge of the fill.
        if (fill.kind != Paint::Kind::None) emit_fill(g, fill, ctx);
        // Outline width is in the parent's units: the shape's own scale does not thicken it.
        float parent_scale = std::sqrt(std::fabs(parent.xf.determinant()));
        if (outline) emit_outline(g, outline->first, outline->second * parent_scale, ctx);
    }

  private:
    // A shape under a repeat or a scatter is the same geometry at every copy: made once.
    const Geometry& geometry_of(const std::string& type, const Node& n, bool radial) {
        // The address of the JSON value is the same at every copy, as the document does not change
        // during the walk. radial is in the key because it can select a different cut. A std::map
        // keeps references to its entries good across inserts, so returning one is enough.
        auto key = std::make_pair(&n.value, radial);
        if (auto it = made_.find(key); it != made_.end()) return it->second;
        return made_.emplace(key, geometry(type, n, radial)).first->second;
    }

    std::map<std::pair<const json*, bool>, Geometry> made_;

    static Affine2 local_transform(const Node& n) {
        Vec2 offset = vec2(n, "offset", {0, 0});
        float rotation = number(n, "rotation", 0.0f, -3600.0f, 3600.0f) * kDegToRad;
        Vec2 scale{1, 1};
        if (n.has("scale")) {
            Node s = n.at("scale");
            scale = s.value.is_array() ? to_vec2(s) : Vec2{to_number(s), to_number(s)};
            // Zero would flatten the shape to nothing. Negative factors are allowed and mirror it.
            if (scale.x == 0.0f || scale.y == 0.0f) fail(s.pointer, "must not be zero");
        }
        // Scale comes first, then rotation, then offset, so a shape's own scale does not stretch
        // its offset: with scale 2 and offset (1, 0), the point (0.5, 0) lands at (2, 0), not (3,
        // 0).
        return Affine2::translate(offset) * Affine2::rotate(rotation) * Affine2::scale(scale);
    }

    static std::pair<Color, float> parse_outline(const Node& o) {
        if (!o.value.is_object()) fail(o.pointer, "an outline is {\"color\": ..., \"width\": ...}");
        for (auto it = o.value.begin(); it != o.value.end(); ++it)
            if (it.key() != "color" && it.key() != "width")
                fail(o.pointer + "/" + it.key(), "an outline has color and width");
        if (!o.has("color")) fail(o.pointer, "an outline needs a \"color\"");
        return {to_color(o.at("color")), positive(o, "width", 0.04f, 1.0f)};
    }

    static Geometry geometry(const std::string& type, const Node& n, bool radial) {
        if (type == "circle") {
            check_keys(n, {"radius", "segments"});
            float r = positive(n, "radius", 0.5f);
            // Segments set in the picture may go down to 3, which turns the circle into a
            // triangle; only the default is held to 12 or more.
            return round_fill(
                ellipse_points({r, r}, integer(n, "segments", round_segments(r), 3, kMaxSegments)),
                radial);
        }
        if (type == "ellipse") {
            check_keys(n, {"size", "segments"});
            Vec2 size = size2(n, "size", {1, 1});
            return round_fill(
                ellipse_points(size * 0.5f, integer(n, "segments",
                                                    round_segments(std::max(size.x, size.y) * 0.5f),
                                                    3, kMaxSegments)),
                radial);
        }
        if (type == "box") {
            check_keys(n, {"size"});
            Vec2 h = size2(n, "size", {1, 1}) * 0.5f;
            return round_fill({{h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}, {h.x, -h.y}}, radial);
        }
        if (type == "rounded_box") {
            check_keys(n, {"size", "radius", "segments"});
            Vec2 size = size2(n, "size", {1, 1});
            // The default shrinks with the box, so a box 0.1 wide gets a radius of 0.05 and passes
            // the check below without naming one.
            float r = positive(n, "radius", std::min(0.1f, std::min(size.x, size.y) * 0.5f));
            if (r > std::min(size.x, size.y) * 0.5f + 1e-6f)
                fail(n.pointer + "/radius", "must be at most half the shorter side");
            int segments = integer(n, "segments", 8, 1, kMaxSegments);
            if (radial) return fan(rounded_box_points(size, r, segments));
            return rounded_box(size, r, segments);
        }
        if (type == "polygon") {
            check_keys(n, {"points"});
            return polygon(n);
        }
        if (type == "star") {
            check_keys(n, {"points", "outer", "inner"});
            return star(n, radial);
        }
        if (type == "heart") {
            check_keys(n, {"size", "segments"});
            return heart(n);
        }
        if (type == "spikes") {
            check_keys(n, {"count", "size"});
            return spikes(n);
        }
        if (type == "ring" || type == "arc") {
            check_keys(n, {"radius", "thickness", "start", "end", "segments"});
            float outer = positive(n, "radius", 0.5f);
            float thickness = positive(n, "thickness", 0.1f);
            if (thickness >= outer) fail(n.pointer + "/thickness", "must be less than the radius");
            float start = number(n, "start", 0.0f, -720.0f, 720.0f);
            // The default end follows start, so a start of 90 alone gives 450, still a full ring.
            // That is why the upper limit is 1080, one turn past the largest start.
            float end = number(n, "end", start + 360.0f, -720.0f, 1080.0f);
            if (end <= start) fail(n.pointer + "/end", "must be greater than start");
            if (end - start > 360.0f) fail(n.pointer + "/end", "an arc spans at most 360 degrees");
            return ring(outer, outer - thickness, start, end,
                        integer(n, "segments", 64, 8, kMaxSegments));
        }
        if (type == "line") {
            check_keys(n, {"from", "to", "width"});
            return segment(n, false);
        }
        if (type == "capsule") {
            check_keys(n, {"from", "to", "width", "segments"});
            return segment(n, true);
        }
        if (type == "wave") {
            check_keys(n, {"width", "top", "bottom", "amplitude", "waves", "phase", "segments"});
            return wave(n);
        }
        fail(n.pointer + "/type",
             "unknown shape type \"" + type +
                 "\" (known: circle, ellipse, box, rounded_box, polygon, star, heart, spikes, "
                 "ring, arc, line, capsule, wave, group, repeat, scatter)");
    }

    void repeat(const Node& n, const Context& ctx) {
        check_keys(n, {"shape", "count", "step", "turn"});
        if (!n.has("shape")) fail(n.pointer, "a repeat needs a \"shape\"");
        int count = integer(n, "count", 1, 1, kMaxCopies);
        Vec2 step = vec2(n, "step", {0, 0});
        float turn = number(n, "turn", 0.0f, -360.0f, 360.0f) * kDegToRad;
        for (int k = 0; k < count; ++k) {
            Context copy = ctx;
            // Each copy is moved by k steps and then turned about its new place: with step (0.2,
            // 0) and turn 30, copy 2 sits at (0.4, 0) turned by 60 degrees. The shape's own offset
            // applies inside this, so with no step, turn 60 and an offset on the shape, six copies
            // form a ring.
            copy.xf =
                ctx.xf * Affine2::translate(step * float(k)) * Affine2::rotate(turn * float(k));
            shape(n.at("shape"), copy);
        }
    }

    void scatter(const Node& n, const Context& ctx) {
        check_keys(n, {"shape", "count", "seed", "area", "size", "alpha"});
        if (!n.has("shape")) fail(n.pointer, "a scatter needs a \"shape\"");
        int count = integer(n, "count", 10, 1, kMaxCopies);
        auto seed = std::uint32_t(integer(n, "seed", 1, 0, 1 << 30));
        Vec2 area = size2(n, "area", {1, 1});
        Vec2 size = size2(n, "size", {1, 1});
        Vec2 alpha = vec2(n, "alpha", {1, 1});
        if (size.y < size.x) fail(n.pointer + "/size", "is [min, max]");
        if (alpha.x < 0 || alpha.y > 1 || alpha.y < alpha.x)
            fail(n.pointer + "/alpha", "is [min, max] in 0..1");
        // The multiplication spreads neighbouring seeds far apart, and unsigned overflow wraps the
        // same way everywhere. Without the added constant seed 0 would give a state of 0, which
        // xorshift cannot leave. The state is local, so a scatter inside a repeat comes out the
        // same in each copy.
        std::uint32_t state = seed * 2654435761u + 1013904223u;
        auto next = [&state] {  // xorshift: the same sky on every machine
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The upper 24 bits fit a float exactly, so the result is at least 0 and below 1.
            // Converting all 32 bits could round up to 1.
            return float(state >> 8) / float(1u << 24);
        };
        for (int k = 0; k < count; ++k) {
            // Each copy takes four numbers in the order x, y, size, alpha. The braces guarantee
            // that x is drawn before y. Another draw, or another order, would rearrange the
            // pictures already made with a given seed.
            Vec2 at{(next() - 0.5f) * area.x, (next() - 0.5f) * area.y};
            float s = size.x + (size.y - size.x) * next();
            Context copy = ctx;
            copy.xf = ctx.xf * Affine2::translate(at) * Affine2::scale({s, s});
            copy.alpha = ctx.alpha * (alpha.x + (alpha.y - alpha.x) * next());
            shape(n.at("shape"), copy);
        }
    }

    void emit_fill(const Geometry& g, const Paint& paint, const Context& ctx) {
        float lo = 0.0f, hi = 1.0f;
        if (paint.kind == Paint::Kind::Linear || paint.kind == Paint::Kind::Radial) {
            // The gradient is fitted to the shape's real extent: a box of height 1 filled along
            // (0, 1) has lo = -0.5 and hi = 0.5, so its bottom gets t = 0 and its top t = 1.
            lo = 1e30f;
            hi = -1e30f;
            for (Vec2 p : g.positions) {
                float t = measure(paint, p);
                lo = std::min(lo, t);
                hi = std::max(hi, t);
            }
            // The centre colour belongs to distance 0, even if no vertex lies there, as in a ring.
            if (paint.kind == Paint::Kind::Radial) lo = 0.0f;
        }
        std::vector<Vertex> vertices;
        vertices.reserve(g.positions.size());
        for (Vec2 p : g.positions) {
            Color c = paint.a;
            // Measured in the shape's own units, before xf, so the gradient turns and stretches
            // with the shape. The hi > lo test avoids dividing by zero when all points measure the
            // same.
            if (paint.kind != Paint::Kind::Solid)
                c = mix(paint.a, paint.b, hi > lo ? (measure(paint, p) - lo) / (hi - lo) : 0.0f);
            c.a *= ctx.alpha;
            vertices.push_back({ctx.xf.apply(p), c});
        }
        emit(vertices, g.indices);
    }

    void emit_outline(const Geometry& g, Color color, float width, const Context& ctx) {
        Strip strip;
        for (const Contour& c : g.outlines) {
            Contour placed;
            placed.reserve(c.size());
            // Points are placed before they are stroked, so an uneven scale bends the path but
            // leaves the line equally wide all round.
            for (Vec2 p : c) placed.push_back(ctx.xf.apply(p));
            stroke_closed(placed, width, strip);
        }
        color.a *= ctx.alpha;
        std::vector<Vertex> vertices;
        vertices.reserve(strip.positions.size());
        for (Vec2 p : strip.positions) vertices.push_back({p, color});
        emit(vertices, strip.indices);
    }

    static float measure(const Paint& paint, Vec2 p) {
        return paint.kind == Paint::Kind::Radial ? p.length()
                                                 : p.x * paint.dir.x + p.y * paint.dir.y;
    }

    // Appends triangles, leaving out slivers that would cover nothing.
    void emit(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
        const auto base = std::uint32_t(mesh.vertices.size());
        // Vertices go in even if their triangles are dropped below, so base plus the old index
        // stays right without renumbering.
        mesh.vertices.insert(mesh.vertices.end(), vertices.begin(), vertices.end());
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vec2 a = vertices[indices[i]].pos, b = vertices[indices[i + 1]].pos,
                 c = vertices[indices[i + 2]].pos;
            // The cross product is twice the area, in picture units after the transform. fabs
            // keeps triangles of either winding, as mirrored shapes have the opposite one.
            if (std::fabs(cross(b - a, c - a)) < 1e-10f) continue;
            mesh.indices.insert(mesh.indices.end(),
                                {base + indices[i], base + indices[i + 1], base + indices[i + 2]});
        }
    }
};

}  // namespace

PictureResult tessellate_picture(const nlohmann::json& picture, std::string_view pointer) {
    PictureResult result;
    try {
        Node root{picture, std::string(pointer)};
        if (!picture.is_object()) fail(root.pointer, "a picture is {\"shapes\": [...]}");
        for (auto it = picture.begin(); it != picture.end(); ++it)
            if (it.key() != "shapes" && (it.key().empty() || it.key()[0] != '_'))
                fail(root.pointer + "/" + it.key(),
                     "unknown key \"" + it.key() + "\" (a picture has \"shapes\")");
        if (!picture.contains("shapes")) fail(root.pointer, "a picture needs \"shapes\"");
        Builder builder;
        builder.shapes(root.at("shapes"), Context{});
        // empty() looks at the indices, so an empty shape list and a picture made up only of
        // dropped slivers both end here.
        if (builder.mesh.empty()) fail(root.pointer + "/shapes", "draws nothing");
        // Reached only when the whole walk succeeded, so a failed picture hands over no partial
        // mesh.
        result.mesh = std::move(builder.mesh);
    } catch (const Failure& f) {
        result.error = f.error;
    } catch (const nlohmann::json::exception& e) {
        // An exception from the json library brings no Node along, so the fault is placed at the
        // picture as a whole.
        result.error = {std::string(pointer), e.what()};
    }
    return result;
}

}  // namespace eng
