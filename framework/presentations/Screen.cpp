/*
 * Adds event bus announcements to the phases of both Screen and Popup. Each phase does its work on
 * the node first and raises its event afterwards, so listeners see the new state. The finish
 * phases raise two events, first with the object and then with its class name.
 */
#include "framework/presentations/Screen.hpp"

#include "framework/events/Events.hpp"
#include "framework/presentations/Popup.hpp"

namespace vantor::framework {

void Screen::OnStartShowing() {
    Presentation::OnStartShowing();
    Events::ScreenStartShowing.Call(this);
}

// Repeats the base steps instead of calling them, so a change to Presentation::OnStartHiding does
// not reach this method.
void Screen::OnStartHiding() {
    if (!IsContentLocked()) LockContent();
    Events::ScreenStartHidding.Call(this);
}

void Screen::OnFinishShowing() {
    if (IsContentLocked()) UnlockContent();
    Events::ScreenFinishShowing.Call(this);
    Events::ScreenShowed.Call(screenName());
}

void Screen::OnFinishHiding() {
    UnlockContent();
    Destroy();
    Events::ScreenFinishHidding.Call(this);
    Events::ScreenHidden.Call(screenName());
}

void Popup::OnStartShowing() {
    Presentation::OnStartShowing();
    Events::PopupStartShowing.Call(this);
}

void Popup::OnStartHiding() {
    if (!IsContentLocked()) LockContent();
    Events::PopupStartHidding.Call(this);
}

void Popup::OnFinishShowing() {
    if (IsContentLocked()) UnlockContent();
    Events::PopupFinishShowing.Call(this);
    Events::PopupShowed.Call(popupName());
}

void Popup::OnFinishHiding() {
    UnlockContent();
    Destroy();
    Events::PopupFinishHidding.Call(this);
    Events::PopupHidden.Call(popupName());
}

}  // namespace vantor::framework
