/*
 * Runs the reward ladder from a frame check that compares the clock with a stored period start.
 * Progress lives in storage as four values: period start, step index, completed circles and
 * whether the current step was collected; the index and circle are mirrored in memory. Start
 * validates the settings, restores or creates that progress, then subscribes OnUpdate. When a
 * period has run out, OnUpdate either moves on through AdvanceStep or resets the ladder, and makes
 * a step Available. ReceiveReward only marks it collected; the index moves when the next period
 * ends.
 */
#include "framework/services/RewardsManager.hpp"

#include <limits>
#include <stdexcept>
#include <string>

#include "framework/events/Events.hpp"
#include "framework/managers/Serialization.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/managers/Times.hpp"

namespace vantor::framework::services {

// Has no steps until Start fills it, so GetStepValues throws for every index before then.
RewardsManager::RewardsData RewardsManager::data_;

void RewardsManager::StepValue::VisitFields(engine::FieldVisitor& v) {
    v.Field("stepRewardCurrency", stepRewardCurrency);
}

// Check quotes these field names in its messages, so a rename has to be made in both places.
void RewardsManager::RewardsData::VisitFields(engine::FieldVisitor& v) {
    v.Field("shouldResetWhenStepMissed", shouldResetWhenStepMissed);
    v.Field("timeBetweenSteps", timeBetweenSteps);
    v.Field("timeDelayWhenFirstLaunch", timeDelayWhenFirstLaunch);
    engine::VisitRecords(v, "stepValues", stepValues);
}

void RewardsManager::Check(const RewardsData& data, std::string_view label) {
    auto fail = [label](const std::string& why) {
        throw std::invalid_argument(std::string(label) + ": " + why);
    };
    // Later code relies on this: without a step the highest index would be -1, and a period of
    // zero would count as elapsed on every frame.
    if (data.stepValues.empty()) fail("'stepValues' must hold at least one step");
    if (data.timeBetweenSteps <= 0) fail("'timeBetweenSteps' must be a positive number of seconds");
    for (size_t i = 0; i < data.stepValues.size(); ++i)
        if (data.stepValues[i].stepRewardCurrency < 0)
            fail("'stepValues[" + std::to_string(i) + "].stepRewardCurrency' must not be negative");
}

void RewardsManager::Initialise() {
    RewardsData data = Yaml::DeserializeFile<RewardsData>(rewardsDataJsonFileName);
    Check(data, "assets/Settings/settings.rewards.yaml");
    Start(data);
}

void RewardsManager::Start(const RewardsData& data) {
    // Checked before data_ is assigned, so rejected settings leave a running ladder as it was.
    Check(data, "rewards settings");
    data_ = data;
    currentState_ = State::None;
    const int steps = static_cast<int>(data_.stepValues.size());
    if (IsPreviousSavesExists()) {
        // The bounds follow the present ladder, since the save may stem from a longer one: seven
        // steps give -1 to 6. The -1 stands for no step opened yet.
        currentIndex_ = StorageManager::GetInt(latestIndexStorageKey, 0, -1, steps - 1);
        currentCircle_ = StorageManager::GetInt(latestCircleStorageKey, 0, 0, std::numeric_limits<int>::max());
        ChangeState(IsCurrentStepRewardReceived() ? State::Waiting : State::Available);
    } else {
        // Index -1 together with a collected flag makes the first AdvanceStep land on step 0
        // without counting a circle. The state remains None until that happens.
        SetCurrentIndex(-1);
        SetCurrentCircle(0);
        SetRewardsReceived(true);
        SetNextRewardTime(Times::NowSeconds() - data_.timeBetweenSteps - data_.timeDelayWhenFirstLaunch);
        Save();
    }
    // Start may run again with other settings; the frame check is still subscribed once.
    if (!subscribed_) {
        subscribed_ = true;
        Events::Update += Function<&RewardsManager::OnUpdate>();
    }
}

const RewardsManager::StepValue& RewardsManager::GetStepValues(int stepIndex) {
    if (stepIndex < 0 || static_cast<size_t>(stepIndex) >= data_.stepValues.size())
        throw std::out_of_range("Reward step <b>" + std::to_string(stepIndex) + "</b> is not in the ladder.");
    return data_.stepValues[static_cast<size_t>(stepIndex)];
}

// The stored time is the start of the current period, so the period is added: a start of 1000 with
// 86400 seconds gives 87400.
int RewardsManager::GetNextStepTime() {
    return StorageManager::GetInt(latestTimeStorageKey, 0) + data_.timeBetweenSteps;
}

bool RewardsManager::IsCurrentStepRewardReceived() {
    return StorageManager::GetBool(latestRewardReceivedStorageKey, false);
}

// Zero doubles as the mark for no save, so a stored period start must not be 0.
bool RewardsManager::IsPreviousSavesExists() { return StorageManager::GetInt(latestTimeStorageKey, 0) != 0; }

void RewardsManager::ReceiveReward() {
    if (currentState_ != State::Available)
        throw std::logic_error("Can't receive reward when state of RewardsManager is not State.Available 😓");
    // Set before the state changes, so listeners that ask already see the reward as collected.
    StorageManager::SetBool(latestRewardReceivedStorageKey, true);
    ChangeState(State::Waiting);
    Save();
}

// The state is assigned before the events go out, so handlers read the new one. There is no test
// for an unchanged state: each call raises the events again.
void RewardsManager::ChangeState(State state) {
    currentState_ = state;
    if (state == State::Available) Events::RewardStateAvailable.Call();
    else if (state == State::Waiting) Events::RewardStateWaiting.Call();
    Events::RewardStateChanged.Call();
}

void RewardsManager::SetCurrentIndex(int index) {
    currentIndex_ = index;
    StorageManager::SetInt(latestIndexStorageKey, index);
}

void RewardsManager::SetCurrentCircle(int circle) {
    currentCircle_ = circle;
    StorageManager::SetInt(latestCircleStorageKey, circle);
}

void RewardsManager::SetRewardsReceived(bool received) { StorageManager::SetBool(latestRewardReceivedStorageKey, received); }

void RewardsManager::SetNextRewardTime(int time) { StorageManager::SetInt(latestTimeStorageKey, time); }

void RewardsManager::Save() { StorageManager::Save(); }

void RewardsManager::AdvanceStep() {
    // An uncollected step keeps its index and is offered again for a new period. A collected one
    // moves on: with seven steps, index 6 gives 7, which wraps to 0 and adds a circle.
    if (IsCurrentStepRewardReceived()) {
        int next = currentIndex_ + 1;
        if (next >= static_cast<int>(data_.stepValues.size())) {
            next = 0;
            SetCurrentCircle(currentCircle_ + 1);
        }
        SetCurrentIndex(next);
        Save();
    }
    SetRewardsReceived(false);
    // The new period starts now, not at the end of the old one, so long absences do not pile up
    // steps: after three periods away one step opens.
    SetNextRewardTime(Times::NowSeconds());
    Save();
    ChangeState(State::Available);
}

void RewardsManager::OnUpdate() {
    const int now = Times::NowSeconds();
    const int start = StorageManager::GetInt(latestTimeStorageKey, 0);
    if (now < start) {
        // The clock went back past the start of this period: start it again from now.
        // Nothing is handed out and nothing is taken back.
        SetNextRewardTime(now);
        Save();
        return;
    }
    if (!Times::IsSecondsElapsedSince(latestTimeStorageKey, data_.timeBetweenSteps)) return;
    // Missed means left uncollected for a whole period. A player who collected and then stayed
    // away still advances, even with resets on.
    if (!data_.shouldResetWhenStepMissed || IsCurrentStepRewardReceived()) {
        AdvanceStep();
        return;
    }
    // The reset opens step 0 at once: index 3 uncollected becomes index 0, circle 0, Available.
    SetRewardsReceived(false);
    SetCurrentIndex(0);
    SetCurrentCircle(0);
    SetNextRewardTime(now);
    Save();
    ChangeState(State::Available);
}

}  // namespace vantor::framework::services
