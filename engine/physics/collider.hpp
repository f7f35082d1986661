#pragma once
// Colliders: circle, box and polygon, solid or trigger. A collider belongs to the rigid body on
// its object or, failing that, on the nearest ancestor; with none it gets a static body of its
// own. Switching the component off (set_enabled(false)) switches the collider off.
#include <vector>

#include "engine/core/component.hpp"

namespace eng {

class Collider : public Component {
  public:
    Vec2 offset;
    bool trigger = false;
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;
};

class CircleCollider : public Collider {
  public:
    float radius = 0.5f;
};

class BoxCollider : public Collider {
  public:
    Vec2 size{1.0f, 1.0f};
};

class PolygonCollider : public Collider {
  public:
    std::vector<Vec2> points;
};

}  // namespace eng
