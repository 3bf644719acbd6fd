#pragma once
// Keyframed curves with tangents, the form authored easing curves take. Evaluation is
// exact at keys and a cubic Hermite between them; outside the keys it clamps.
#include <vector>

#include "engine/core/Fields.hpp"

namespace engine {

struct CurveKey : Fields {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    CurveKey() = default;
    CurveKey(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
    void VisitFields(FieldVisitor& v) override {
        v.Field("time", time);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }
};

class Curve : public Fields {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    // 0 -> 0 to 1 -> 1 with flat ends: the classic ease in-out curve.
    static Curve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
    static Curve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    void AddKey(const CurveKey& key);
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // Authored as `keys: [{time, value, inTangent, outTangent}, ...]`; keys are sorted
    // by time after reading.
    void VisitFields(FieldVisitor& v) override;

private:
    void Sort();
    std::vector<CurveKey> keys_;
};

}  // namespace engine
