#pragma once
// Spins its object about its own axes: props, fans, the coins of the store.
#include "engine/core/Behaviour.hpp"
#include "engine/math/Math.hpp"

namespace vantor::application::entities {

class Rotator : public engine::Behaviour {
public:
    engine::Vector3 rotation{0.0f};  // degrees per frame at 60 frames a second, times 60

    std::string_view TypeName() const override { return "Vantor.Application.Entities.Rotator"; }
    void VisitFields(engine::FieldVisitor& v) override { v.Field("rotation", rotation); }
    void Update() override;
};

}  // namespace vantor::application::entities
