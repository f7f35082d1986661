#pragma once
// 2D affine maps, shared by object transforms, physics shapes and drawing.
#include <cmath>

#include "engine/core/math.hpp"

namespace eng {

// [a c tx; b d ty] applied to column vectors: p' = (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (directions, sizes).
    constexpr Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float determinant() const { return a * d - b * c; }

    // (this * o).apply(p) == this->apply(o.apply(p)).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // The identity for a map that cannot be undone.
    constexpr Affine2 inverse() const {
        float det = determinant();
        if (det == 0.0f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    static constexpr Affine2 identity() { return {}; }
    static constexpr Affine2 translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counterclockwise in a y-up space.
    static Affine2 rotate(float radians) {
        float s = std::sin(radians), k = std::cos(radians);
        return {k, s, -s, k, 0, 0};
    }
    // Translate, rotate (degrees, counterclockwise), scale: an object's local placement.
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        float r = degrees * kDegToRad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    // Picture box (1x1 around the origin) to a box of `size` around `centre`, turned by `radians`
    // counterclockwise; keeps the handedness (picture to world, both y-up).
    static Affine2 place(Vec2 centre, Vec2 size, float radians = 0.0f) {
        return translate(centre) * rotate(radians) * scale(size);
    }
    // Picture box to screen pixels (y down): `radians` turns counterclockwise as seen on screen.
    static Affine2 on_screen(Vec2 centre_px, Vec2 size_px, float radians = 0.0f) {
        return translate(centre_px) * scale({1.0f, -1.0f}) * rotate(radians) * scale(size_px);
    }
};

}  // namespace eng
