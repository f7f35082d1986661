#pragma once
// Colliders: circle, box and polygon, solid or trigger. A collider belongs to the rigid body on
// its object or, failing that, on the nearest ancestor; with none it gets a static body of its
// own. Switching the component off (set_enabled(false)) switches the collider off.
#include <vector>

#include "engine/core/component.hpp"

namespace eng {

class PhysicsSystem;
struct ColliderRecord;

enum class ShapeKind { None, Circle, Box, Polygon };

class Collider : public Component {
  public:
    Vec2 offset;
    bool trigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;

    ShapeKind shape_kind() const { return kind_; }
    // True while it has a Box2D fixture (made at the first step after awake).
    bool attached() const;

    // A bare collider has no shape and makes no fixture.
    Collider() = default;
    void awake() override;

  protected:
    explicit Collider(ShapeKind kind) : kind_(kind) {}

  private:
    friend class PhysicsSystem;
    ShapeKind kind_ = ShapeKind::None;
    PhysicsSystem* system_ = nullptr;
    ColliderRecord* record_ = nullptr;
};

class CircleCollider : public Collider {
  public:
    CircleCollider() : Collider(ShapeKind::Circle) {}
    float radius = 0.5f;
};

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(ShapeKind::Box) {}
    Vec2 size{1.0f, 1.0f};
};

// Up to 8 points, taken as their convex hull.
class PolygonCollider : public Collider {
  public:
    PolygonCollider() : Collider(ShapeKind::Polygon) {}
    std::vector<Vec2> points;
};

}  // namespace eng
