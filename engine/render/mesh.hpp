#pragma once
// A picture ready to draw: coloured vertices in picture units and triangles over them.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace eng {

struct Vertex {
    Vec2 pos;
    Color color;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t triangle_count() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // Appends other's triangles after ours (layers drawn later stay on top).
    void append(const Mesh& other);
};

struct Bounds {
    Vec2 min;
    Vec2 max;
    Vec2 size() const { return max - min; }
};

// Box around every vertex; a zero box for an empty mesh.
Bounds mesh_bounds(const Mesh& mesh);
// Sum of the triangles' unsigned areas (overlapping layers count twice).
float mesh_area(const Mesh& mesh);

}  // namespace eng
