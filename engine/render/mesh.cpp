/*
 * Joins meshes and measures them. The area goes through the index list, but the box reads the
 * vertices directly, so a vertex that no triangle uses still widens the box.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void Mesh::append(const Mesh& other) {
    // Taken before the insert, so other's index 0 lands on the first new vertex: with 4 vertices
    // here, its {0, 1, 2} becomes {4, 5, 6}.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

Bounds mesh_bounds(const Mesh& mesh) {
    if (mesh.vertices.empty()) return {};
    Bounds b{mesh.vertices[0].pos, mesh.vertices[0].pos};
    for (const Vertex& v : mesh.vertices) {
        b.min = {std::min(b.min.x, v.pos.x), std::min(b.min.y, v.pos.y)};
        b.max = {std::max(b.max.x, v.pos.x), std::max(b.max.y, v.pos.y)};
    }
    return b;
}

float mesh_area(const Mesh& mesh) {
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec2 a = mesh.vertices[mesh.indices[i]].pos;
        Vec2 b = mesh.vertices[mesh.indices[i + 1]].pos;
        Vec2 c = mesh.vertices[mesh.indices[i + 2]].pos;
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return total;
}

}  // namespace eng
