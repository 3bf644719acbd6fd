#pragma once
// A camera-facing polyline (laser beams, tesla arcs, aiming guides): positions in
// world space or the object's local space, width and colour from start to end.
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

class LineRenderer : public Renderer {
public:
    void VisitFields(FieldVisitor& v) override;
    LineRenderer() { shadowCastingMode = ShadowCastingMode::Off; }
    std::string_view TypeName() const override { return "LineRenderer"; }
    Kind kind() const override { return Kind::Line; }

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::White(), endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(n, 0))); }
    void SetPosition(int i, const Vector3& p) { positions_.at(static_cast<size_t>(i)) = p; }
    Vector3 GetPosition(int i) const { return positions_.at(static_cast<size_t>(i)); }
    void SetPositions(std::vector<Vector3> p) { positions_ = std::move(p); }
    const std::vector<Vector3>& positions() const { return positions_; }
    // Positions in world space.
    Vector3 WorldPosition(int i) const;

    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
