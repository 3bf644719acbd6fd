/*
 * Asks the player before leaving, over whatever state the game is in. The back key runs the popup
 * both ways: OnEscapeButtonClicked opens it while shown_ is false and takes the No path while it
 * is true. shown_ goes up in OnStartShowing and down as soon as hiding starts, so key and button
 * agree on which way to go even while an animation runs. The shown and hidden events are raised
 * from the same two methods.
 */
#include "game/screens/Quit.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/platform/Runner.hpp"
#include "framework/managers/StorageManager.hpp"
#include "game/Events.hpp"
#include "game/entities/ui/ExtendedButton.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::screens {

using engine::Ease;
using managers::StatesManager;

void Quit::VisitFields(engine::FieldVisitor& v) {
    Screen::VisitFields(v);
    engine::ReferenceComponent<framework::Node>(v, "panelBackground", panelBackground);
    engine::ReferenceComponent<entities::ExtendedButton>(v, "noButton", noButton);
    engine::ReferenceComponent<entities::ExtendedButton>(v, "yesButton", yesButton);
}

void Quit::Subscribe() {
    Events::EscapeButtonClicked += framework::Method<&Quit::OnEscapeButtonClicked>(this);
    // The click handlers are not taken off by Unsubscribe, so adding them on a second Subscribe
    // would make one tap run twice. The event above is added and removed in pairs and needs no
    // such flag.
    if (bound_) return;
    bound_ = true;
    if (noButton) noButton->pointerClick.push_back([this] { OnNoButtonClicked(); });
    if (yesButton) yesButton->pointerClick.push_back([this] { OnYesButtonClicked(); });
}

void Quit::Unsubscribe() { Events::EscapeButtonClicked -= framework::Method<&Quit::OnEscapeButtonClicked>(this); }

void Quit::OnEscapeButtonClicked() {
    // Tested before the state, so an open popup can be closed by the key whatever the current
    // state is.
    if (shown_) {
        OnNoButtonClicked();
        return;
    }
    const auto state = StatesManager::currentState;
    if (state == StatesManager::State::Preload || state == StatesManager::State::None ||
        state == StatesManager::State::Store)
        return;
    // Over every presentation, whatever came up since load.
    transform().SetAsLastSibling();
    Show();
}

void Quit::OnStartShowing() {
    Screen::OnStartShowing();
    shown_ = true;
    // All three start from nothing, so no button shows at full size before its own animation
    // begins.
    for (framework::Node* n : {static_cast<framework::Node*>(noButton), static_cast<framework::Node*>(yesButton),
                               panelBackground})
        if (n) n->SetScale(0.0f);
    // The buttons wait for the panel: it grows for 0.3 s, then the callback starts both, which
    // take buttonShowTime (0.3 s) more, about 0.6 s in all.
    if (panelBackground) {
        Quit* self = this;
        panelBackground->Sequence({panelBackground->Scale(0.3f, 1.0f).SetEase(Ease::OutQuad), panelBackground->Finish([self] {
                                       self->AnimateButton(self->noButton);
                                       self->AnimateButton(self->yesButton);
                                   })});
    }
    Events::QuitPopupShown.Call();
}

void Quit::OnStartHiding() {
    Screen::OnStartHiding();
    shown_ = false;
    Events::QuitPopupHidden.Call();
}

void Quit::AnimateButton(framework::Node* button) {
    if (!button) return;
    // A tween left from an earlier showing would pull the scale against the new one.
    button->StopTweens(false, false);
    button->Sequence({button->Scale(buttonShowTime, 1.0f).SetEase(Ease::OutBack)});
}

void Quit::OnYesButtonClicked() {
    // Everything the player has is written before the loop stops; the quit itself then
    // runs the usual shutdown (ApplicationFinished) and the process ends with 0.
    framework::StorageManager::Save();
    engine::Runner::RequestQuit();
}

void Quit::OnNoButtonClicked() {
    // A tap while the popup is already on its way out must not start a second hide.
    if (!shown_) return;
    Hide();
}

}  // namespace vantor::application::screens
