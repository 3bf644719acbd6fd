// The engine-served device facades: reachability and the gyroscope.
#include "engine/platform/Sensors.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/services/Gyroscope.hpp"
#include "framework/services/Internet.hpp"

namespace vantor::framework::services {

void Internet::Initialise() {
    getType = [] { return engine::NetworkMonitor::Shared().current(); };
    // Forgets the last reading, so the next update records the state without announcing it as a
    // change.
    known_ = false;
    // Removing before adding keeps a repeated Initialise from subscribing the handler twice.
    Events::Update -= Function<&Internet::OnUpdate>();
    Events::Update += Function<&Internet::OnUpdate>();
}

void Internet::OnUpdate() {
    const bool online = IsReachable();
    if (known_ && online == online_) return;
    // Remembered before known_ is set: the first reading is only a baseline, and an event goes out
    // only when a later one differs.
    const bool announce = known_;
    known_ = true;
    online_ = online;
    if (!announce) return;
    if (online) Events::InternetEnabled.Call();
    else
        Events::InternetDisabled.Call();
}

void Gyroscope::Initialise() {
    int stored = StorageManager::GetInt(storageKey, 0, 0, 1);
    state_ = static_cast<State>(stored);
    isAvailable = [] { return engine::Sensors::HasGyroscope(); };
}

engine::Vector3 Gyroscope::GetRotation() {
    if (state_ == State::Disabled) return engine::Vector3(0.0f);
    return engine::Sensors::GyroscopeRate();
}

// Reads state_, so callers set it first. The save comes before GyroscopeStateChanged, so listeners
// of that event find the new state already stored.
void Gyroscope::Announce() {
    if (state_ == State::Disabled) Events::GyroscopeDisabled.Call();
    else
        Events::GyroscopeEnabled.Call();
    SaveState();
    Events::GyroscopeStateChanged.Call();
}

Gyroscope::State Gyroscope::ChangeState(State s) {
    // Setting the current state again raises no event and writes nothing.
    if (s == state_) return state_;
    state_ = s;
    Announce();
    return state_;
}

Gyroscope::State Gyroscope::ToggleState() {
    state_ = state_ == State::Enabled ? State::Disabled : State::Enabled;
    Announce();
    return state_;
}

void Gyroscope::SaveState() {
    StorageManager::SetInt(storageKey, static_cast<int>(state_));
    StorageManager::Save();
}

}  // namespace vantor::framework::services
