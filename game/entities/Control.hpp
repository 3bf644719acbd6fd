#pragma once
// The full-screen touch layer under every screen: it carries the player's finger. The
// first touch on the menu starts the race and is also the race's first touch.
#include "framework/entities/Button.hpp"

namespace vantor::application::entities {

class Control : public framework::Button {
public:
    std::string_view TypeName() const override { return "Vantor.Application.Entities.Control"; }

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerMove() override;
    using framework::Button::OnPointerDown;
    using framework::Button::OnPointerUp;

    // Re-parents, then goes first among its siblings so everything else draws above it.
    void SetParent(framework::Node* parent, bool keepWorldPosition);
};

}  // namespace vantor::application::entities
