/*
 * Turns lock and unlock requests, raised as events, into showing and hiding this screen; the class
 * keeps no count of requests, so locks and unlocks are not paired here.
 */
#include "game/screens/LockControl.hpp"

#include "game/Events.hpp"

namespace vantor::application::screens {

void LockControl::Subscribe() {
    Events::LockControlRequest += framework::Method<&LockControl::OnLockControlRequest>(this);
    Events::UnlockControlRequest += framework::Method<&LockControl::OnUnlockControlRequest>(this);
}

void LockControl::Unsubscribe() {
    Events::LockControlRequest -= framework::Method<&LockControl::OnLockControlRequest>(this);
    Events::UnlockControlRequest -= framework::Method<&LockControl::OnUnlockControlRequest>(this);
}

}  // namespace vantor::application::screens
