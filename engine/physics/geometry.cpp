/*
 * Turns collider fields into Box2D shapes in a body's frame and refuses input that would make
 * Box2D assert. make_shape maps a circle, box or polygon through `to_body` and bounds its reach.
 * Boxes and polygons then go through make_polygon, which welds near points, wraps a convex hull
 * and checks its area before the shape is set. same_shape tells a caller whether a rebuilt shape
 * differs from the one in use.
 */
#include "engine/physics/geometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/limits.hpp"

namespace eng {

namespace {

bool finite(b2Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Gift wrapping, as Box2D itself does it, so the hull handed over is one it keeps whole.
std::vector<b2Vec2> hull_of(const std::vector<b2Vec2>& ps) {
    // Starts at the rightmost point, the lower one on a tie, which is sure to be a corner of the
    // hull.
    std::size_t i0 = 0;
    for (std::size_t i = 1; i < ps.size(); ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    std::vector<b2Vec2> hull;
    std::size_t ih = i0;
    for (;;) {
        hull.push_back(ps[ih]);
        // Rounding could keep the walk from coming back to its start; a hull longer than its input
        // ends it with an empty result, which make_polygon refuses.
        if (hull.size() > ps.size()) return {};
        std::size_t ie = 0;
        for (std::size_t j = 1; j < ps.size(); ++j) {
            // The candidate is the current corner itself, so its edge has no direction: the next
            // point is taken without a test.
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - hull.back();
            b2Vec2 v = ps[j] - hull.back();
            float c = b2Cross(r, v);
            // A negative cross product puts ps[j] clockwise of the candidate edge, so it becomes
            // the candidate and the hull runs counter-clockwise. On one line the farther point
            // wins, which leaves out points in the middle of an edge.
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) ie = j;
        }
        ih = ie;
        if (ie == i0) break;
    }
    return hull;
}

float area_of(const std::vector<b2Vec2>& hull) {
    // Shoelace sum: the unit square gives 2, halved to 1.
    float twice = 0.0f;
    for (std::size_t i = 0; i < hull.size(); ++i)
        twice += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    return 0.5f * twice;
}

}  // namespace

bool make_polygon(const std::vector<b2Vec2>& points, b2PolygonShape& out) {
    // Welding closer than Box2D does leaves it nothing to weld.
    const float weld = b2_linearSlop * b2_linearSlop;
    std::vector<b2Vec2> ps;
    for (const b2Vec2& v : points) {
        if (!finite(v)) return false;
        bool distinct = std::all_of(
            ps.begin(), ps.end(), [&](const b2Vec2& p) { return b2DistanceSquared(v, p) > weld; });
        if (distinct) ps.push_back(v);
    }
    if (ps.size() < 3) return false;
    std::vector<b2Vec2> hull = hull_of(ps);
    // The limit of 8 applies to the hull, so ten points of which four are corners pass.
    if (hull.size() < 3 || hull.size() > std::size_t(b2_maxPolygonVertices)) return false;
    for (std::size_t i = 0; i < hull.size(); ++i)
        if (b2DistanceSquared(hull[i], hull[(i + 1) % hull.size()]) <= weld) return false;
    // Written as a negation so that a NaN area is refused too.
    if (!(area_of(hull) > b2_linearSlop * b2_linearSlop)) return false;
    out.Set(hull.data(), int32(hull.size()));
    return true;
}

bool make_shape(ShapeKind kind, const ShapeInputs& in, const Affine2& to_body, float radius_scale,
                BodyShape& out) {
    // Mass and inertia square a shape's reach; past the bound they would overflow.
    out.oversized = false;
    auto reach = [&](b2Vec2 p, float extra) {
        if (finite(p) && std::fabs(p.x) + extra <= limits::kBodyExtent &&
            std::fabs(p.y) + extra <= limits::kBodyExtent)
            return true;
        out.oversized = true;
        return false;
    };
    auto map = [&](Vec2 p) {
        Vec2 q = to_body.apply(p);
        return b2Vec2(q.x, q.y);
    };
    switch (kind) {
        case ShapeKind::Circle: {
            out.circle = true;
            out.circle_shape.m_p = map(in.offset);
            out.circle_shape.m_radius = in.radius * radius_scale;
            float r = out.circle_shape.m_radius;
            // A radius of zero or less ends the test before reach(), so it is not marked
            // oversized.
            return std::isfinite(r) && r > 0.0f && reach(out.circle_shape.m_p, r);
        }
        case ShapeKind::Box: {
            // A size of (2, -1) gives half extents (1, 0.5). The corners are mapped one by one,
            // which keeps rotation, mirroring and shear; the hull puts their order right again.
            Vec2 h{std::fabs(in.size.x) * 0.5f, std::fabs(in.size.y) * 0.5f};
            std::vector<b2Vec2> corners = {
                map(in.offset + Vec2{-h.x, -h.y}), map(in.offset + Vec2{h.x, -h.y}),
                map(in.offset + Vec2{h.x, h.y}), map(in.offset + Vec2{-h.x, h.y})};
            out.circle = false;
            for (b2Vec2 p : corners)
                if (!reach(p, 0.0f)) return false;
            return make_polygon(corners, out.polygon_shape);
        }
        case ShapeKind::Polygon: {
            std::vector<b2Vec2> ps;
            for (Vec2 p : in.points) ps.push_back(map(in.offset + p));
            out.circle = false;
            for (b2Vec2 p : ps)
                if (!reach(p, 0.0f)) return false;
            return make_polygon(ps, out.polygon_shape);
        }
        case ShapeKind::None:
            break;
    }
    return false;
}

bool same_shape(const b2Shape& a, const b2Shape& b) {
    if (a.m_type != b.m_type || a.m_radius != b.m_radius) return false;
    if (a.m_type == b2Shape::e_circle)
        return static_cast<const b2CircleShape&>(a).m_p == static_cast<const b2CircleShape&>(b).m_p;
    const auto& pa = static_cast<const b2PolygonShape&>(a);
    const auto& pb = static_cast<const b2PolygonShape&>(b);
    if (pa.m_count != pb.m_count) return false;
    for (int32 i = 0; i < pa.m_count; ++i)
        if (!(pa.m_vertices[i] == pb.m_vertices[i])) return false;
    return true;
}

}  // namespace eng
