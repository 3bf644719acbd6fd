/*
 * A button that opens and closes a column of entries. Awake collects the entries; each click flips
 * the state, has UpdateView start the matching animation and then raises the opened or closed
 * event. Opening lays out the entries that take a place at that moment, while closing works on
 * those still active. Enabling the button puts it in the closed view at once, without animation.
 */
#include "game/entities/ui/SettingsButton.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "framework/presentations/Presentation.hpp"
#include "game/Events.hpp"
#include "game/entities/ui/StatesButton.hpp"

namespace vantor::application::entities {

using engine::Ease;

void SettingsButton::VisitFields(engine::FieldVisitor& v) {
    framework::Button::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "icon", icon);
    engine::ReferenceComponent<framework::Node>(v, "background", background);
    engine::ReferenceComponent<framework::Node>(v, "foreground", foreground);
    engine::ReferenceComponent<framework::Node>(v, "column", column);
    v.Field("foregroundColorClosed", foregroundColorClosed);
    v.Field("foregroundColorOpened", foregroundColorOpened);
    v.Field("backgroundHeightClosed", backgroundHeightClosed, 0, 4000);
}

void SettingsButton::Awake() {
    framework::Button::Awake();
    // Filled once, and only when the list is still empty. The order of the column's children
    // becomes the order of the layout and of the animations.
    if (!column || !buttons.empty()) return;
    for (engine::Transform* child : column->transform().children())
        if (auto* n = child->gameObject().GetComponent<framework::Node>()) buttons.push_back(n);
}

void SettingsButton::OnEnable() {
    framework::Button::OnEnable();
    state = State::Closed;
    UpdateView(false);
}

void SettingsButton::OnPointerClick() {
    framework::Button::OnPointerClick();
    // The column runs down past the coin counter (drawn after the menu) and the menu's
    // own buttons on the right: the gear's group comes to the front of its screen, and
    // the screen to the front of the canvas, so the column's buttons take the taps.
    if (state == State::Closed) {
        if (engine::Transform* group = transform().parent()) group->SetAsLastSibling();
        if (auto* screen = GetComponentInParentPresentation()) screen->transform().SetAsLastSibling();
    }
    // The state must change before UpdateView, which picks the animation from it. The event comes
    // last, when the tweens have been started but not finished.
    ToggleState();
    UpdateView(true);
    if (state == State::Opened) Events::SettingPanelOpened.Call();
    else
        Events::SettingPanelClosed.Call();
}

void SettingsButton::UpdateView(bool animation) {
    if (state == State::Closed) animation ? OnClosedStateWithAnimation() : OnClosedStateWithoutAnimation();
    else
        animation ? OnOpenedStateWithAnimation() : OnOpenedStateWithoutAnimation();
}

framework::Presentation* SettingsButton::GetComponentInParentPresentation() const {
    return gameObject().GetComponentInParent<framework::Presentation>();
}

// An entry that is not a StatesButton takes a place unconditionally; a StatesButton decides for
// itself.
bool SettingsButton::TakesPlace(framework::Node* entry) {
    auto* s = dynamic_cast<StatesButton*>(entry);
    return !s || s->TakesPlace();
}

int SettingsButton::GetButtonsAvailableCount() const {
    return static_cast<int>(std::count_if(buttons.begin(), buttons.end(), TakesPlace));
}

// Lays the entries out downwards and returns the ones shown, in order. Entries without a place are
// deactivated and use no height, but they still advance the counter that places the gap. Say the
// first position is 50, the padding 100 and the gap 30, and the second of four entries has no
// place: three are available, so the gap follows the third entry, and the shown ones land at -50,
// -150 and -280.
std::vector<framework::Node*> SettingsButton::ActivateButtons() {
    std::vector<framework::Node*> shown;
    const int available = GetButtonsAvailableCount();
    float position = firstButtonPosition;
    int counter = 0;
    bool gapPlaced = false;
    for (framework::Node* entry : buttons) {
        ++counter;
        if (TakesPlace(entry)) {
            entry->Activate();
            entry->SetPositionY(-position);
            position += backgroundButtonPadding;
            shown.push_back(entry);
        } else {
            entry->Deactivate();
        }
        // The wider gap comes once, where the entries looked at reach the number that
        // take a place (after the last one when every entry takes one).
        if (!gapPlaced && counter == available) {
            position += finishButtonPadding;
            gapPlaced = true;
        }
    }
    return shown;
}

// Goes by what is active now rather than by TakesPlace, so an entry whose availability changed
// while the column was open is still animated away.
std::vector<framework::Node*> SettingsButton::ShownButtons() const {
    std::vector<framework::Node*> shown;
    for (framework::Node* b : buttons)
        if (b->gameObject().activeSelf()) shown.push_back(b);
    return shown;
}

void SettingsButton::OnOpenedStateWithoutAnimation() {
    if (foreground) foreground->SetColor(foregroundColorOpened);
    if (background) background->SetHeight(backgroundHeightOpened());
    for (framework::Node* b : ActivateButtons()) {
        // An animated close shrinks and tilts the entries, so both are reset here, after stopping
        // the tweens that would go on changing them.
        b->StopTweens(false, false);
        b->SetScale(1.0f);
        b->SetRotation(0.0f);
    }
}

void SettingsButton::OnClosedStateWithoutAnimation() {
    if (foreground) foreground->SetColor(foregroundColorClosed);
    if (background) background->SetHeight(float(backgroundHeightClosed));
    // Covers every entry, shown or not. Tweens are stopped before deactivating so that none
    // carries on from a half-played animation.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        (*it)->StopTweens(false, false);
        (*it)->Deactivate();
    }
}

void SettingsButton::OnOpenedStateWithAnimation() {
    // At least 1, so that the step below never divides by zero when no entry takes a place.
    const int n = std::max(1, GetButtonsAvailableCount());
    // Half of one entry's share of the time. With four entries it is an eighth of animationTime:
    // they start two steps apart, the last at 6/8. Each grows for five steps, so neighbours
    // overlap and the last reaches full size at 11/8, after the background has settled.
    const float d = animationTime / float(n) * 0.5f;
    std::vector<framework::Node*> shown = ActivateButtons();
    for (size_t k = 0; k < shown.size(); ++k) {
        framework::Node* b = shown[k];
        const float c = 2.0f * float(k);
        // Also stops a close still in progress, whose finish would deactivate the entry just
        // shown.
        b->StopTweens(false, false);
        b->SetScale(0.0f);
        // Starts at a random tilt and straightens over ten steps, beginning one step after the
        // growth, so it is still swinging when it reaches full size.
        b->SetRotation(tilt_.Range(-maxTilt, maxTilt));
        b->Sequence({b->Delay(d * c), b->Scale(5.0f * d, 1.0f).SetEase(Ease::OutSine)});
        b->Sequence({b->Delay(d * (c + 1.0f)), b->Rotate(10.0f * d, engine::Vector3(0.0f)).SetEase(Ease::OutSine)});
    }
    if (background) {
        background->StopTweens(false, false);
        // The height follows the number of entries: three give 3 * backgroundButtonPadding + 140.
        // The width stays as it is.
        background->Sequence({background->Size(animationTime, background->GetWidth(), float(n) * backgroundButtonPadding + 140.0f)
                                  .SetEase(Ease::OutSine)});
    }
    if (foreground) foreground->Sequence({foreground->Color(animationTime, foregroundColorOpened)});
    if (icon) icon->Sequence({icon->RotateBy(animationTime, 360.0f)});
}

void SettingsButton::OnClosedStateWithAnimation() {
    const int n = std::max(1, GetButtonsAvailableCount());
    const float d = animationTime / float(n) * 0.5f;
    std::vector<framework::Node*> shown = ShownButtons();
    // Closes from the bottom up, the reverse of the opening order.
    std::reverse(shown.begin(), shown.end());
    for (size_t k = 0; k < shown.size(); ++k) {
        framework::Node* b = shown[k];
        const float c = 2.0f * float(k);
        b->StopTweens(false, false);
        // Shrinking takes a single step and the starts are two apart, so entries vanish one after
        // another. With four of them the last is gone at 7/8 of animationTime. Deactivation waits
        // for the shrink to end, which keeps the entry visible until then.
        b->Sequence({b->Delay(d * c), b->Scale(d, 0.0f).SetEase(Ease::InSine), b->Finish([b] { b->Deactivate(); })});
        b->Sequence({b->Delay(d * (c + 1.0f)),
                     b->Rotate(d, engine::Vector3(0.0f, 0.0f, tilt_.Range(-maxTilt, maxTilt))).SetEase(Ease::InSine)});
    }
    if (background) {
        // An opening still running would otherwise keep resizing the background against this
        // tween.
        background->StopTweens(false, false);
        background->Sequence({background->Size(animationTime, background->GetWidth(), float(backgroundHeightClosed))
                                  .SetEase(Ease::InSine)});
    }
    if (foreground) foreground->Sequence({foreground->Color(animationTime, foregroundColorClosed)});
    if (icon) icon->Sequence({icon->RotateBy(animationTime, -360.0f)});
}

}  // namespace vantor::application::entities
