#pragma once
// Geometry a UI graphic builds in its rectangle's local space (canvas units, y up,
// relative to the pivot). Reused frame after frame, so steady frames allocate nothing.
#include <cstdint>
#include <vector>

#include "engine/render/Draw2D.hpp"

namespace engine {

struct UiMesh {
    std::vector<Vertex2D> vertices;
    std::vector<uint16_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    uint16_t Add(Vector2 position, Vector2 uv, const Color& color) {
        vertices.push_back({position, uv, color});
        return static_cast<uint16_t>(vertices.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Axis-aligned quad from lower-left `p0` to upper-right `p1`; uv0 goes with p0.
    void Quad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, const Color& color) {
        uint16_t a = Add(p0, uv0, color);
        uint16_t b = Add({p0.x, p1.y}, {uv0.x, uv1.y}, color);
        uint16_t c = Add(p1, uv1, color);
        uint16_t d = Add({p1.x, p0.y}, {uv1.x, uv0.y}, color);
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Twice the signed area of the triangles: used by tests to measure coverage.
    float Area() const {
        float sum = 0;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vector2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                    c = vertices[indices[i + 2]].position;
            sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return sum;
    }
};

}  // namespace engine
