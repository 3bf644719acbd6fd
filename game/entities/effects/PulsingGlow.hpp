#pragma once
// The glow behind the lucky box: it opens up, then breathes.
#include "framework/entities/Node.hpp"

namespace vantor::application::entities {

class PulsingGlow : public framework::Node {
public:
    framework::Node* glowBack = nullptr;
    framework::Node* glowFront = nullptr;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.PulsingGlow"; }
    void VisitFields(engine::FieldVisitor& v) override;
    void ShowGlow();

protected:
    void OnEnable() override;
};

}  // namespace vantor::application::entities
