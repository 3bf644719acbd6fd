#pragma once
// A ladder of timed rewards: a step becomes available one period after the previous one
// started, the player collects it, the next follows; with resets on, a step left for a
// whole period sends the ladder back to its first step. Wall-clock seconds of Times;
// a clock set back before the current period began restarts that period from now, so
// it neither hands a reward out again nor locks the ladder until the clock catches up.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Fields.hpp"

namespace vantor::framework::services {

class RewardsManager {
public:
    enum class State : int32_t { None = 0, Waiting = 1, Available = 2 };

    struct StepValue : engine::Fields {
        int stepRewardCurrency = 0;
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct RewardsData : engine::Fields {
        bool shouldResetWhenStepMissed = false;
        int timeBetweenSteps = 86400;
        int timeDelayWhenFirstLaunch = 0;
        std::vector<StepValue> stepValues;
        void VisitFields(engine::FieldVisitor& v) override;
    };

    static constexpr const char* rewardsDataJsonFileName = "Settings/settings.rewards";
    static constexpr const char* latestTimeStorageKey = "rewards.time";
    static constexpr const char* latestIndexStorageKey = "rewards.index";
    static constexpr const char* latestCircleStorageKey = "rewards.circle";
    static constexpr const char* latestRewardReceivedStorageKey = "rewards.received";

    // Reads the settings (a broken file throws naming it), restores the progress and
    // subscribes the frame check.
    static void Initialise();
    // Starts on the given settings instead of the file's (tests; the settings checks apply).
    static void Start(const RewardsData& data);
    // Throws std::invalid_argument naming `label` and the field for settings that
    // cannot run a ladder (no steps, a period that is not positive).
    static void Check(const RewardsData& data, std::string_view label);

    static void ReceiveReward();
    static State GetState() { return currentState_; }
    static int GetCurrentIndex() { return currentIndex_; }
    static int GetCurrentCircle() { return currentCircle_; }
    static const RewardsData& GetRewardsData() { return data_; }
    static const StepValue& GetStepValues(int stepIndex);
    static int GetNextStepTime();
    static bool IsCurrentStepRewardReceived();
    static bool IsPreviousSavesExists();
    static void ChangeState(State state);
    static void SetCurrentIndex(int index);
    static void SetCurrentCircle(int circle);
    static void SetRewardsReceived(bool received);
    static void SetNextRewardTime(int time);
    static void Save();
    // The frame check (subscribed to Update).
    static void OnUpdate();

private:
    static void AdvanceStep();
    static RewardsData data_;
    static inline State currentState_ = State::None;
    static inline int currentIndex_ = 0;
    static inline int currentCircle_ = 0;
    static inline bool subscribed_ = false;
};

}  // namespace vantor::framework::services
