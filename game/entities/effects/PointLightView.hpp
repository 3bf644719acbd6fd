#pragma once
// A coloured point light authored in a template (laser glow, tesla arcs, explosions).
#include "engine/core/Component.hpp"
#include "engine/math/Math.hpp"

namespace vantor::application::entities {

class PointLightView : public engine::Component {
public:
    engine::Color color = engine::Color::White();
    float intensity = 1.0f;
    float range = 6.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.PointLightView"; }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool built_ = false;
};

}  // namespace vantor::application::entities
