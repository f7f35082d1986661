#include "engine/render/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kMitreLimit = 3.0f;

Vec2 normalised(Vec2 v) {
    float len = v.length();
    return len > 0.0f ? v / len : Vec2{};
}

Vec2 left_normal(Vec2 dir) {
    return {-dir.y, dir.x};
}

bool segments_touch(Vec2 p1, Vec2 p2, Vec2 q1, Vec2 q2) {
    auto orient = [](Vec2 a, Vec2 b, Vec2 c) { return cross(b - a, c - a); };
    auto on_segment = [](Vec2 a, Vec2 b, Vec2 p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
               std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
    };
    constexpr float eps = 1e-9f;
    float d1 = orient(q1, q2, p1), d2 = orient(q1, q2, p2);
    float d3 = orient(p1, p2, q1), d4 = orient(p1, p2, q2);
    if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
        ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
        return true;
    if (std::fabs(d1) <= eps && on_segment(q1, q2, p1)) return true;
    if (std::fabs(d2) <= eps && on_segment(q1, q2, p2)) return true;
    if (std::fabs(d3) <= eps && on_segment(p1, p2, q1)) return true;
    if (std::fabs(d4) <= eps && on_segment(p1, p2, q2)) return true;
    return false;
}

bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Counterclockwise triangle; points on the edges count as inside so ears never touch others.
    return cross(b - a, p - a) >= 0.0f && cross(c - b, p - b) >= 0.0f &&
           cross(a - c, p - c) >= 0.0f;
}

}  // namespace

float signed_area(const Contour& points) {
    float twice = 0.0f;
    for (std::size_t i = 0, n = points.size(); i < n; ++i)
        twice += cross(points[i], points[(i + 1) % n]);
    return twice * 0.5f;
}

Contour without_repeats(const Contour& points, float epsilon) {
    Contour out;
    out.reserve(points.size());
    for (Vec2 p : points)
        if (out.empty() || (p - out.back()).length() > epsilon) out.push_back(p);
    while (out.size() > 1 && (out.front() - out.back()).length() <= epsilon) out.pop_back();
    return out;
}

bool self_intersects(const Contour& points) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
            if (segments_touch(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]))
                return true;
        }
    }
    return false;
}

std::vector<std::uint32_t> ear_clip(const Contour& points) {
    const std::size_t n = points.size();
    if (n < 3) return {};
    std::vector<std::uint32_t> ring(n);
    for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(i);
    if (signed_area(points) < 0.0f) std::reverse(ring.begin(), ring.end());

    std::vector<std::uint32_t> out;
    out.reserve((n - 2) * 3);
    std::size_t guard = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t m = ring.size();
        if (++guard > m * m + 8) return {};  // no ear left: not a simple polygon
        std::uint32_t ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
        Vec2 a = points[ia], b = points[ib], c = points[ic];
        float turn = cross(b - a, c - b);
        bool ear = turn > 1e-12f;
        for (std::size_t k = 0; ear && k < m; ++k) {
            std::uint32_t ik = ring[k];
            if (ik == ia || ik == ib || ik == ic) continue;
            Vec2 p = points[ik];
            if (p == a || p == b || p == c) continue;
            if (inside_triangle(p, a, b, c)) ear = false;
        }
        if (std::fabs(turn) <= 1e-12f) {
            // A straight corner adds nothing; drop it without a sliver triangle.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            continue;
        }
        if (ear) {
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
        } else {
            ++i;
        }
        i %= ring.size();
    }
    if (cross(points[ring[1]] - points[ring[0]], points[ring[2]] - points[ring[1]]) > 1e-12f)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

std::vector<std::uint32_t> convex_triangles(std::size_t n) {
    std::vector<std::uint32_t> out;
    if (n < 3) return out;
    out.reserve((n - 2) * 3);
    // Arc [a, b] (b may be n, meaning corner 0) closed by the chord a-b: halve it.
    auto split = [&](auto& self, std::size_t a, std::size_t b) -> void {
        if (b - a < 2) return;
        std::size_t m = (a + b) / 2;
        out.insert(out.end(), {std::uint32_t(a), std::uint32_t(m), std::uint32_t(b % n)});
        self(self, a, m);
        self(self, m, b);
    };
    const std::size_t b = n / 3, c = (2 * n) / 3;
    out.insert(out.end(), {0u, std::uint32_t(b), std::uint32_t(c)});
    split(split, 0, b);
    split(split, b, c);
    split(split, c, n);
    return out;
}

std::vector<std::uint32_t> convex_triangles(const Contour& points) {
    const std::size_t n = points.size();
    std::vector<std::uint32_t> cut = convex_triangles(n);
    if (n <= 3) return cut;
    // Every edge of the cut joins corners a fixed gap apart, and the halving makes only a few
    // gaps: each chord is measured once (twice round, so a turned edge needs no wrap), not once
    // per starting corner, which made picture loading quadratic in square roots. The sums still
    // run edge by edge in the same order, so the same start wins.
    std::vector<std::size_t> gaps;
    std::vector<std::size_t> edge_at;  // where the edge's chords start, from corner 0
    for (std::size_t i = 0; i < cut.size(); i += 3)
        for (std::size_t k = 0; k < 3; ++k) {
            std::size_t from = cut[i + k], to = cut[i + (k + 1) % 3];
            std::size_t gap = (to + n - from) % n;
            auto at = std::find(gaps.begin(), gaps.end(), gap);
            edge_at.push_back(std::size_t(at - gaps.begin()) * 2 * n + from);
            if (at == gaps.end()) gaps.push_back(gap);
        }
    std::vector<float> chord(gaps.size() * 2 * n);
    for (std::size_t g = 0; g < gaps.size(); ++g)
        for (std::size_t a = 0; a < n; ++a)
            chord[g * 2 * n + a] = chord[g * 2 * n + a + n] =
                (points[a] - points[(a + gaps[g]) % n]).length();
    float best = 1e30f;
    std::size_t best_start = 0;
    for (std::size_t start = 0; start < n; ++start) {
        const float beat = best - 1e-6f * best;
        const float* turned = chord.data() + start;
        float edges = 0.0f;
        // Lengths are never negative, so a partial sum past the mark cannot win.
        for (std::size_t e = 0; e < edge_at.size() && edges < beat; ++e)
            edges += turned[edge_at[e]];
        if (edges < beat) {
            best = edges;
            best_start = start;
        }
    }
    for (std::uint32_t& i : cut) i = std::uint32_t((i + best_start) % n);
    return cut;
}

bool is_convex(const Contour& points) {
    const std::size_t n = points.size();
    bool left = false, right = false;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        float turn = cross(b - a, c - b);
        left = left || turn > 1e-12f;
        right = right || turn < -1e-12f;
    }
    return !(left && right);
}

void stroke_closed(const Contour& raw, float width, Strip& out) {
    Contour points = without_repeats(raw);
    const std::size_t n = points.size();
    if (n < 2 || width <= 0.0f) return;
    const float half = width * 0.5f;

    // For every corner: the left-side point(s) then the right-side point(s), in order along
    // the contour, so each edge joins the last points of one corner to the first of the next.
    struct Corner {
        std::uint32_t left_first, left_last, right_first, right_last;
    };
    std::vector<Corner> corners(n);
    auto add = [&](Vec2 p) {
        out.positions.push_back(p);
        return static_cast<std::uint32_t>(out.positions.size() - 1);
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 p = points[i];
        Vec2 d_in = normalised(p - points[(i + n - 1) % n]);
        Vec2 d_out = normalised(points[(i + 1) % n] - p);
        Vec2 n_in = left_normal(d_in), n_out = left_normal(d_out);
        Vec2 mitre = normalised(n_in + n_out);
        float cos_half = mitre.x * n_out.x + mitre.y * n_out.y;
        float turn = cross(d_in, d_out);
        Corner c{};
        if (cos_half > 1.0f / kMitreLimit) {
            Vec2 off = mitre * (half / cos_half);
            c.left_first = c.left_last = add(p + off);
            c.right_first = c.right_last = add(p - off);
        } else {
            // Sharp corner: bevel the outer side, clamp the inner mitre.
            Vec2 inner_dir = mitre.length_squared() > 0.0f ? mitre : n_out;
            float inner_len = half * kMitreLimit;
            if (turn > 0.0f) {  // left turn: the outside is on the right
                c.left_first = c.left_last = add(p + inner_dir * inner_len);
                c.right_first = add(p - n_in * half);
                c.right_last = add(p - n_out * half);
                out.indices.insert(out.indices.end(), {c.left_first, c.right_first, c.right_last});
            } else {
                c.right_first = c.right_last = add(p - inner_dir * inner_len);
                c.left_first = add(p + n_in * half);
                c.left_last = add(p + n_out * half);
                out.indices.insert(out.indices.end(), {c.right_first, c.left_last, c.left_first});
            }
        }
        corners[i] = c;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& a = corners[i];
        const Corner& b = corners[(i + 1) % n];
        out.indices.insert(out.indices.end(), {a.right_last, b.right_first, b.left_first});
        out.indices.insert(out.indices.end(), {a.right_last, b.left_first, a.left_last});
    }
}

}  // namespace eng
