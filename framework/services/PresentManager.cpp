/*
 * Steps through a repeating list of presents, each available once its own wait has passed. The
 * index and the start of the wait are kept in StorageManager, while state_ holds the last answer
 * of GetState. Start must run first, as it fills data_, restores the index and subscribes to the
 * events.
 */
#include "framework/services/PresentManager.hpp"

#include <stdexcept>
#include <string>

#include "framework/events/Events.hpp"
#include "framework/managers/Serialization.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/managers/Times.hpp"

namespace vantor::framework::services {

PresentManager::Data PresentManager::data_;

void PresentManager::Value::VisitFields(engine::FieldVisitor& v) {
    v.Field("time", time);
    v.Field("currency", currency);
}

void PresentManager::Data::VisitFields(engine::FieldVisitor& v) { engine::VisitRecords(v, "values", values); }

void PresentManager::Check(const Data& data, std::string_view label) {
    auto fail = [label](const std::string& why) { throw std::invalid_argument(std::string(label) + ": " + why); };
    // GetValue indexes the list unchecked and Update takes a remainder by its size, so an empty
    // list must not get past here.
    if (data.values.empty()) fail("'values' must hold at least one present");
    for (size_t i = 0; i < data.values.size(); ++i) {
        if (data.values[i].time < 0) fail("'values[" + std::to_string(i) + "].time' must not be negative");
        if (data.values[i].currency < 0) fail("'values[" + std::to_string(i) + "].currency' must not be negative");
    }
}

void PresentManager::Initialise() {
    Data data = Yaml::DeserializeFile<Data>(presentDataFileName);
    Check(data, "assets/Settings/settings.present.yaml");
    Start(data);
}

void PresentManager::Start(const Data& data) {
    Check(data, "present settings");
    // Copied only after Check, so settings that fail leave the present data untouched.
    data_ = data;
    index_ = 0;
    state_ = State::None;
    Reset();
    // Called for its effect on state_: left at None, OnUpdate would return on every frame.
    GetState();
    // Start can run again with other data; a second subscription would advance the index twice for
    // one present.
    if (!subscribed_) {
        subscribed_ = true;
        Events::Update += Function<&PresentManager::OnUpdate>();
        Events::PresentReceived += Function<&PresentManager::OnPresentReceived>();
        Events::PresentBecameAvailable += Function<&PresentManager::OnPresentBecameAvailable>();
    }
}

void PresentManager::Reset() {
    // A stored 0 means no wait has begun yet.
    if (StorageManager::GetInt(timeStorageKey, 0) == 0) {
        StorageManager::SetInt(timeStorageKey, Times::NowSeconds());
        StorageManager::SetInt(indexStorageKey, 0);
        StorageManager::Save();
    } else {
        // The saved index may come from a longer list, so the valid range goes along: 0 to 4 for
        // five presents.
        index_ = StorageManager::GetInt(indexStorageKey, 0, 0, static_cast<int>(data_.values.size()) - 1);
    }
}

PresentManager::State PresentManager::GetState() {
    const int now = Times::NowSeconds();
    if (now < StorageManager::GetInt(timeStorageKey, 0)) {
        // The clock went back past the start of this wait: the wait starts again now.
        StorageManager::SetInt(timeStorageKey, now);
        StorageManager::Save();
    }
    state_ = Times::IsSecondsElapsedSince(timeStorageKey, GetValue().time) ? State::Available : State::Waiting;
    return state_;
}

// The moment the present is due, not the seconds left: a wait of 60 begun at 1000 gives 1060.
int PresentManager::GetTime() { return StorageManager::GetInt(timeStorageKey, 0) + GetValue().time; }

// The argument is how much of the wait counts as already over: at 1000, Save(20) stores 980, so a
// wait of 60 ends at 1040.
void PresentManager::Save(int time) {
    StorageManager::SetInt(indexStorageKey, index_);
    StorageManager::SetInt(timeStorageKey, Times::NowSeconds() - time);
    StorageManager::Save();
}

void PresentManager::Update() {
    // With three presents, index 2 is followed by 3 % 3 = 0.
    index_ = (index_ + 1) % static_cast<int>(data_.values.size());
    Save(0);
}

void PresentManager::OnUpdate() {
    // Once GetState has answered Available, later frames stop here, so the event is not repeated
    // on each of them.
    if (state_ != State::Waiting) return;
    if (GetState() == State::Available) Events::PresentBecameAvailable.Call();
}

}  // namespace vantor::framework::services
