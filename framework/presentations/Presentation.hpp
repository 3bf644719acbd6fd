#pragma once
// framework/presentations: UI nodes shown and hidden with optional timed transitions.
// While a transition runs the presentation's buttons are locked, and every phase is
// announced on the event bus (Screen and Popup). The base only waits: the concrete
// screens make the visual transitions in their OnStartShowing / OnStartHiding.
// Presentations are instantiated once at load, parented under the canvas in
// `orderInParent` order, and from then on only created and destroyed (activated and
// deactivated).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/entities/Node.hpp"

namespace vantor::framework {

class Button;

// "Vantor.Application.Screens.Menu" -> "Menu": the class name screens and states go by.
std::string ShortClassName(std::string_view registeredName);

class Presentation : public Node {
public:
    using Action = std::function<void()>;

    // Room for a screen's buttons, listed each time it shows.
    Presentation() { interactableButtons_.reserve(16); }

    // Authored.
    bool shouldLockContentOnStartShowing = true;
    int orderInParent = 0;
    float showingAnimationTime = 0;
    float hidingAnimationTime = 0;

    void VisitFields(engine::FieldVisitor& v) override;

    void Show() { Show(nullptr); }
    void Show(const Action& action);
    void Hide() { Hide(nullptr); }
    void Hide(const Action& action);
    virtual void Toggle(const Action& action);
    void InstantShow();
    void InstantHide();

    virtual void OnStartShowing();
    virtual void OnStartHiding();
    virtual void OnFinishShowing();
    virtual void OnFinishHiding();

    void LockContent();
    void UnlockContent();
    void LockButtons();
    void UnlockButtons();
    virtual bool IsContentLocked() const { return contentLocked_; }
    // Every Button below the presentation, inactive ones included.
    virtual void CollectInteractableButtons();
    virtual void ClearInteractableButtons() { interactableButtons_.clear(); }
    const std::vector<Button*>& interactableButtons() const { return interactableButtons_; }

    // The class name (last part of the registered name).
    const std::string& ClassName() const;
    // The pending end of the showing transition (empty when none).
    const engine::Tween& showingTween() const { return showingTween_; }

private:
    std::vector<Button*> interactableButtons_;
    engine::Tween showingTween_;
    bool contentLocked_ = false;
    mutable std::string className_;
};

}  // namespace vantor::framework
