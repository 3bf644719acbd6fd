#pragma once
// A ribbon left behind a moving object (the pole tip, a boosted racer). Points older
// than `time` seconds drop off the tail; width and colour run from the head's values
// to the tail's over the trail's age.
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

class TrailRenderer : public Renderer {
public:
    void VisitFields(FieldVisitor& v) override;
    TrailRenderer();
    std::string_view TypeName() const override { return "TrailRenderer"; }
    Kind kind() const override { return Kind::Trail; }

    float time = 0.5f;
    float startWidth = 0.4f, endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int i) const { return points_.at(static_cast<size_t>(i)).position; }

    struct Point {
        Vector3 position{0.0f};
        float time = 0;
    };
    const std::vector<Point>& points() const { return points_; }
    // Seconds the trail has run; point ages are now() - point.time.
    float now() const { return clock_; }

    void Simulate(float deltaTime, float unscaledDeltaTime) override;
    Bounds bounds() const override;

private:
    std::vector<Point> points_;
    float clock_ = 0;
};

}  // namespace engine
