#pragma once
// One slot of the keys bar: a dim key, and the gold key that pops in with a white flash
// when the slot lights up.
#include "framework/entities/Node.hpp"

namespace vantor::application::entities {

class KeyCell : public framework::Node {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.KeyCell"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* whiteSplash = nullptr;
    framework::Node* disabledIcon = nullptr;
    framework::Node* enabledIcon = nullptr;
    bool isEnabled = false;

    void SetEnabled(bool enabled, bool animated, bool sound);
};

}  // namespace vantor::application::entities
