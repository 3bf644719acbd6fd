/*
 * Turns stored points into world-space ones and boxes them in.
 */
#include "engine/render/LineRenderer.hpp"

#include "engine/core/Transform.hpp"

namespace engine {

Vector3 LineRenderer::WorldPosition(int i) const {
    Vector3 p = GetPosition(i);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform().position(), Vector3(0.0f));
    Bounds b(WorldPosition(0), Vector3(0.0f));
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
    // The points trace just the centre line, so half the wider end is added: widths 0.1 and 0.3
    // add 0.15.
    b.extents += Vector3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

}  // namespace engine
