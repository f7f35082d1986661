#pragma once
// How big the numbers that reach physics may be. Box2D aborts on anything not finite, and its
// mass and inertia square sizes, so sizes are bounded well below where floats run out.
#include <cmath>

#include "engine/core/math.hpp"

namespace eng::limits {

inline constexpr float kCoordinate = 1e6f;  // positions and offsets, world units
inline constexpr float kExtent = 1e4f;      // sizes, radii, scales, polygon points
inline constexpr float kBodyExtent = 1e5f;  // a shape's reach from its body, scales applied
inline constexpr float kDegrees = 1e7f;     // rotations
inline constexpr float kSpeed = 1e5f;       // units (or degrees) per second; impulses, forces
inline constexpr float kFactor = 1e3f;      // damping, gravity scale, friction
inline constexpr float kMass = 1e6f;        // mass and density

// Doubles, so a value read from a file is checked before it is narrowed to a float.
inline bool within(double v, double bound) {
    return std::isfinite(v) && std::fabs(v) <= bound;
}
inline bool within(Vec2 v, float bound) {
    return within(v.x, bound) && within(v.y, bound);
}

}  // namespace eng::limits
