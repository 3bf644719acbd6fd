/*
 * Computes the geometry of a bend: where its arc ends, how far along a racer is and where on the
 * arc it belongs. CalculatePointOnCircle works in the zone's own space and underlies the rest,
 * while GetRelativeRadius adapts it to a racer's lane.
 */
#include "game/generation/TurnZone.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "game/entities/characters/Character.hpp"

namespace vantor::application::generation {

using engine::Vector3;

namespace {
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}
}  // namespace

void TurnZone::VisitFields(engine::FieldVisitor& v) {
    DynamicGenerationElement::VisitFields(v);
    v.Field("endAngle", endAngle);
    v.Field("radius", radius);
    v.Reference("finishPoint", [this](engine::GameObject* go) { finishPoint = go ? &go->transform() : nullptr; });
}

// The finish point depends on both values, so it is recomputed once they are set.
void TurnZone::SetFields(float r, float angle) {
    radius = r;
    endAngle = angle;
    CalculateFinishPoint();
}

void TurnZone::CalculateFinishPoint() {
    if (!finishPoint) return;
    Vector3 e = finishPoint->localEulerAngles();
    finishPoint->SetLocalEulerAngles({e.x, endAngle, e.z});
    finishPoint->SetLocalPosition(CalculatePointOnCircle(endAngle, radius));
}

// The circle's centre lies r to the side the bend turns to. With radius 5, an angle of 90 gives
// (5, 0, 5) and -90 gives (-5, 0, 5).
Vector3 TurnZone::CalculatePointOnCircle(float angle, float r) {
    float s = Sign(angle);
    float a = angle * engine::math::Deg2Rad;
    return {s * r - s * r * std::cos(a), 0.0f, s * r * std::sin(a)};
}

// The inner lane is tighter: with radius 5 and offset 1, a right bend gives 4 and a left bend 6.
float TurnZone::GetRelativeRadius(const entities::Character& racer) const {
    return radius - racer.startOffset * direction();
}

bool TurnZone::IsStartReached(const entities::Character& racer) const {
    Vector3 to = Flat(racer.transform().position() - transform().position());
    // A racer right on the origin has no direction to measure, so it counts as not started.
    if (engine::math::Length(to) < 1e-5f) return false;
    return engine::math::Angle(Flat(transform().forward()), to) < 90.0f;
}

// Progress compares straight distances from the lane's start, not arc lengths: halfway round a 90
// degree bend it gives about 0.54.
float TurnZone::GetPassProgress(const entities::Character& racer) const {
    if (!IsStartReached(racer)) return 0.0f;
    Vector3 d = Flat(racer.transform().position() - transform().position()) - transform().right() * racer.startOffset;
    float full = engine::math::Length(CalculatePointOnCircle(endAngle, GetRelativeRadius(racer)));
    // A bend with no extent counts as passed, which also avoids dividing by zero.
    if (full < 1e-5f) return 1.0f;
    return engine::math::Clamp01(engine::math::Length(d) / full);
}

Vector3 TurnZone::GetPositionOnCircle(const entities::Character& racer) const {
    float zoneY = transform().eulerAngles().y;
    Vector3 p = CalculatePointOnCircle(racer.currentAngleY - zoneY, GetRelativeRadius(racer));
    float k = ((zoneY < 0 || zoneY > 180) && direction() > 0) ? -1.0f : 1.0f;
    return transform().position() + engine::math::AngleAxis(k * zoneY, Vector3(0, 1, 0)) * p;
}

}  // namespace vantor::application::generation
