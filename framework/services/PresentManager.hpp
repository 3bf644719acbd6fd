#pragma once
// A sequence of presents, each available after its own wait. The wait is counted in
// wall-clock seconds of Times from "present.time"; a clock set back before the wait
// began restarts the wait from now, so the present is neither lost nor locked away.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Fields.hpp"

namespace vantor::framework::services {

class PresentManager {
public:
    enum class State : int32_t { None = 0, Waiting = 1, Available = 2 };

    struct Value : engine::Fields {
        int time = 0;      // seconds of waiting before this present
        int currency = 0;  // its amount
        void VisitFields(engine::FieldVisitor& v) override;
    };
    struct Data : engine::Fields {
        std::vector<Value> values;
        void VisitFields(engine::FieldVisitor& v) override;
    };

    static constexpr const char* presentDataFileName = "Settings/settings.present";
    static constexpr const char* timeStorageKey = "present.time";
    static constexpr const char* indexStorageKey = "present.index";

    static void Initialise();
    static void Start(const Data& data);
    // Throws std::invalid_argument naming `label` and the field: no presents, a
    // negative wait.
    static void Check(const Data& data, std::string_view label);

    static State GetState();
    static bool IsPresentAvailable() { return GetState() == State::Available; }
    static int GetTime();
    static int GetIndex() { return index_; }
    static const Value& GetValue() { return data_.values[static_cast<size_t>(index_)]; }
    static const Data& data() { return data_; }
    static void Save(int time);
    static void Reset();
    static void Update();
    static void OnUpdate();

private:
    static void OnPresentReceived() { Update(); }
    static void OnPresentBecameAvailable() {}
    static Data data_;
    static inline State state_ = State::None;
    static inline int index_ = 0;
    static inline bool subscribed_ = false;
};

}  // namespace vantor::framework::services
