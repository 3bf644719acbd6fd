#include "engine/render/TrailRenderer.hpp"

#include "engine/core/Transform.hpp"

namespace engine {

TrailRenderer::TrailRenderer() : Renderer(/*simulates=*/true) {
    shadowCastingMode = ShadowCastingMode::Off;
    // Room for a trail's points at up to 120 frames a second, so a racing trail never
    // grows its list mid-race.
    points_.reserve(64);
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::Simulate(float deltaTime, float) {
    clock_ += deltaTime;
    size_t dead = 0;
    while (dead < points_.size() && clock_ - points_[dead].time > time) ++dead;
    if (dead) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(dead));
    if (!emitting) return;
    Vector3 head = transform().position();
    if (points_.empty() || math::Distance(points_.back().position, head) >= minVertexDistance)
        points_.push_back({head, clock_});
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform().position(), Vector3(0.0f));
    for (const Point& p : points_) b.Encapsulate(p.position);
    float w = std::max(startWidth, endWidth) * 0.5f;
    b.extents += Vector3(w);
    return b;
}

}  // namespace engine
