#pragma once
// Internal to the physics module: collider shapes in body space, checked before Box2D sees them.
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/object.hpp"
#include "engine/physics/records.hpp"

namespace eng {

// Box2D aborts on polygons it cannot use (fewer than 3 distinct corners, more than 8, no area);
// this refuses them instead. Points are taken as their convex hull.
bool make_polygon(const std::vector<b2Vec2>& points, b2PolygonShape& out);

// The collider's shape in its body's frame: `to_body` maps the collider object's local space
// there (scale included); `radius_scale` scales a circle's radius.
struct BodyShape {
    bool circle = false;
    bool oversized = false;  // refused: reaches past limits::kBodyExtent
    b2CircleShape circle_shape;
    b2PolygonShape polygon_shape;
    const b2Shape& shape() const {
        return circle ? static_cast<const b2Shape&>(circle_shape) : polygon_shape;
    }
};
// False for shapes scaled to nothing and for oversized ones.
bool make_shape(ShapeKind kind, const ShapeInputs& in, const Affine2& to_body, float radius_scale,
                BodyShape& out);

bool same_shape(const b2Shape& a, const b2Shape& b);

}  // namespace eng
