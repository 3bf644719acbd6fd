/*
 * Turns touches on the full-screen layer into game-wide pointer events and moves the game out of
 * the menu on a press. Presses and releases go through the button base class first, while a move
 * only raises its event.
 */
#include "game/entities/Control.hpp"

#include "game/Events.hpp"
#include "game/managers/StatesManager.hpp"

namespace vantor::application::entities {

using managers::StatesManager;

void Control::OnPointerDown(engine::PointerEventData& data) {
    framework::Button::OnPointerDown(data);
    // PointerDown handlers still see the menu: the state moves only after them.
    Events::PointerDown.Call();
    // In any other state a press changes nothing here.
    if (StatesManager::currentState == StatesManager::State::Menu) StatesManager::ChangeState(StatesManager::State::Game);
}

void Control::OnPointerUp(engine::PointerEventData& data) {
    framework::Button::OnPointerUp(data);
    Events::PointerUp.Call();
}

void Control::OnPointerMove() { Events::PointerMove.Call(); }

void Control::SetParent(framework::Node* parent, bool keepWorldPosition) {
    framework::Node::SetParent(parent, keepWorldPosition);
    // Has to follow the re-parenting, since the index counts within the new parent.
    transform().SetSiblingIndex(0);
}

}  // namespace vantor::application::entities
