#pragma once
// A bend of the course: an arc that starts at the zone's origin heading along its
// forward axis and turns right for a positive end angle, left for a negative one. Each
// lane follows its own radius about the same centre; a racer that touches the zone's
// trigger follows the arc and leaves it on the exact end heading.
#include "engine/core/Fields.hpp"
#include "game/generation/DynamicGenerationElement.hpp"

namespace vantor::application::entities {
class Character;
}

namespace vantor::application::generation {

class TurnZone : public DynamicGenerationElement {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Generation.TurnZone"; }
    int GetPoolStartElementsCount() const override { return 1; }
    void VisitFields(engine::FieldVisitor& v) override;

    // Authored (block data overrides through SetFields).
    float endAngle = 90.0f;
    float radius = 5.0f;
    engine::Transform* finishPoint = nullptr;

    void SetFields(float radius, float endAngle);
    void CalculateFinishPoint();
    float direction() const { return endAngle < 0 ? -1.0f : 1.0f; }

    static engine::Vector3 CalculatePointOnCircle(float angle, float radius);
    float GetRelativeRadius(const entities::Character& racer) const;
    bool IsStartReached(const entities::Character& racer) const;
    float GetPassProgress(const entities::Character& racer) const;
    engine::Vector3 GetPositionOnCircle(const entities::Character& racer) const;
};

}  // namespace vantor::application::generation
