/*
 * Keeps the advertising switch in memory and in storage, and tells listeners when it changes. The
 * stored value is read once the application has loaded, without raising an event. Enable and
 * Disable set the state, save it and then raise their event.
 */
#include "framework/services/Ad.hpp"

#include "engine/core/Log.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/StorageManager.hpp"

namespace vantor::framework::services {

void Ad::Initialise() {
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    Events::ApplicationLoaded += Function<&Ad::OnApplicationLoaded>();
}

void Ad::OnApplicationLoaded() {
    // With nothing stored yet, ads count as enabled.
    int stored = StorageManager::GetInt(storageKey, static_cast<int>(State::Enabled));
    if (stored != static_cast<int>(State::Enabled) && stored != static_cast<int>(State::Disabled)) {
        engine::Log::Warning(std::string("Saved value '") + storageKey + "' = " + std::to_string(stored) +
                             " is not an ad state; ads stay on.");
        stored = static_cast<int>(State::Enabled);
    }
    state_ = static_cast<State>(stored);
}

void Ad::Enable() {
    // Set before the event is raised, because Banner::Show answers AdEnabled and returns early if
    // the state is still disabled.
    state_ = State::Enabled;
    SaveState();
    Events::AdEnabled.Call();
}

void Ad::Disable() {
    state_ = State::Disabled;
    SaveState();
    Events::AdDisabled.Call();
}

Ad::State Ad::ChangeState(State s) {
    // Asking for the current state saves nothing and raises nothing.
    if (s == state_) return state_;
    state_ = s;
    SaveState();
    if (s == State::Disabled) Disable();
    else
        Enable();
    return state_;
}

Ad::State Ad::ToggleState() {
    if (state_ == State::Disabled) Enable();
    else
        Disable();
    return state_;
}

void Ad::StoreState(State s) {
    StorageManager::SetInt(storageKey, static_cast<int>(s));
    StorageManager::Save();
}

void Ad::SaveState() {
    StorageManager::SetInt(storageKey, static_cast<int>(state_));
    StorageManager::Save();
}

}  // namespace vantor::framework::services
