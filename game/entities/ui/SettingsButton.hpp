#pragma once
// The gear on the menu: a click unfolds a column of nested buttons under it (the sound,
// music, vibration and privacy switches, then the social links) over a panel that grows
// with them, and a second click folds it away. It always starts folded. Only the
// buttons a service is there for take a place in the column.
#include <vector>

#include "engine/core/Random.hpp"
#include "framework/entities/Button.hpp"

namespace vantor::framework {
class Presentation;
}

namespace vantor::application::entities {

class SettingsButton : public framework::Button {
public:
    enum class State { Closed = 0,
                       Opened = 1 };
    static constexpr float backgroundButtonPadding = 90.0f;
    static constexpr float finishButtonPadding = 50.0f;
    static constexpr float firstButtonPosition = 160.0f;
    static constexpr float animationTime = 0.2f;
    static constexpr float maxTilt = 15.0f;

    std::string_view TypeName() const override { return "Vantor.Application.Entities.SettingsButton"; }
    void VisitFields(engine::FieldVisitor& v) override;

    framework::Node* icon = nullptr;
    framework::Node* background = nullptr;
    framework::Node* foreground = nullptr;
    // The nested buttons, top to bottom: the children of `column`, in order.
    framework::Node* column = nullptr;
    std::vector<framework::Node*> buttons;
    engine::Color foregroundColorClosed = engine::Color::White();
    engine::Color foregroundColorOpened = engine::Color::White();
    int backgroundHeightClosed = 74;
    State state = State::Closed;

    float backgroundHeightOpened() const {
        return float(GetButtonsAvailableCount()) * backgroundButtonPadding + 120.0f;
    }

    using framework::Button::OnPointerClick;
    void OnPointerClick() override;
    void ToggleState() { state = state == State::Closed ? State::Opened : State::Closed; }
    void UpdateView(bool animation);
    int GetButtonsAvailableCount() const;
    // Activates and places the buttons to show, deactivates the others; returns the
    // shown ones in order.
    std::vector<framework::Node*> ActivateButtons();
    // The nested buttons that are up, top to bottom.
    std::vector<framework::Node*> ShownButtons() const;

    virtual void OnClosedStateWithoutAnimation();
    virtual void OnOpenedStateWithoutAnimation();
    virtual void OnClosedStateWithAnimation();
    virtual void OnOpenedStateWithAnimation();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    framework::Presentation* GetComponentInParentPresentation() const;
    static bool TakesPlace(framework::Node* entry);
    // The tilt of a button flying in or out; a stream of its own, so opening the
    // settings does not change the course a seed gives.
    engine::Random tilt_{0x5e77};
};

}  // namespace vantor::application::entities
