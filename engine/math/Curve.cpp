/*
 * Evaluates a smooth curve through time-sorted keys by cubic Hermite interpolation, holding the
 * end values outside their range. Evaluate's binary search needs the order that Sort restores
 * after each change.
 */
#include "engine/math/Curve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) { Sort(); }

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({CurveKey(t0, v0, 0, 0), CurveKey(t1, v1, 0, 0)});
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope becomes 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({CurveKey(t0, v0, slope, slope), CurveKey(t1, v1, slope, slope)});
}

void Curve::AddKey(const CurveKey& key) {
    keys_.push_back(key);
    Sort();
}

void Curve::Sort() {
    // The stable sort keeps keys of equal time in the order they were added.
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than time. The returns above ensure it has a key before it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // Infinite tangents mean a step, as authoring tools write constant segments.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    // Tangents are per unit of time, so dt scales them to the 0 to 1 range of t. EaseInOut(0, 0,
    // 1, 1) at 0.25 gives h01 = 0.15625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void Curve::VisitFields(FieldVisitor& v) {
    VisitRecords(v, "keys", keys_);
    Sort();
}

}  // namespace engine
