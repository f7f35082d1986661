#pragma once
// Colliders: circle, box and polygon, solid or trigger. A collider belongs to the rigid body on
// its object or, failing that, on the nearest ancestor; with none it gets a static body of its
// own. Switching the component off (set_enabled(false)) switches the collider off.
//
// Every field is written through its setter, which tells the physics; the system looks again
// only at colliders so told, or whose objects moved.
#include <utility>
#include <vector>

#include "engine/core/component.hpp"

namespace eng {

class PhysicsSystem;
struct ColliderRecord;

enum class ShapeKind { None, Circle, Box, Polygon };

class Collider : public Component {
  public:
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset) { write(offset_, offset); }
    bool trigger() const { return trigger_; }
    void set_trigger(bool trigger) { write(trigger_, trigger); }
    float friction() const { return friction_; }
    void set_friction(float friction) { write(friction_, friction); }
    float bounciness() const { return bounciness_; }
    void set_bounciness(float bounciness) { write(bounciness_, bounciness); }
    float density() const { return density_; }
    void set_density(float density) { write(density_, density); }

    ShapeKind shape_kind() const { return kind_; }
    // True while it has a Box2D fixture (made at the first step after awake).
    bool attached() const;

    // A bare collider has no shape and makes no fixture.
    Collider() = default;
    void awake() override;

  protected:
    explicit Collider(ShapeKind kind) : kind_(kind) {}
    // Tells the physics that a field of the shape changed.
    void changed();
    template <class T>
    void write(T& field, T value) {
        field = std::move(value);
        changed();
    }
    void enabled_changed() override { changed(); }

  private:
    friend class PhysicsSystem;
    Vec2 offset_;
    bool trigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    float density_ = 1.0f;
    ShapeKind kind_ = ShapeKind::None;
    PhysicsSystem* system_ = nullptr;
    ColliderRecord* record_ = nullptr;
};

class CircleCollider : public Collider {
  public:
    CircleCollider() : Collider(ShapeKind::Circle) {}
    float radius() const { return radius_; }
    void set_radius(float radius) { write(radius_, radius); }

  private:
    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(ShapeKind::Box) {}
    Vec2 size() const { return size_; }
    void set_size(Vec2 size) { write(size_, size); }

  private:
    Vec2 size_{1.0f, 1.0f};
};

// Up to 8 points, taken as their convex hull.
class PolygonCollider : public Collider {
  public:
    PolygonCollider() : Collider(ShapeKind::Polygon) {}
    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> points) { write(points_, std::move(points)); }

  private:
    std::vector<Vec2> points_;
};

}  // namespace eng
