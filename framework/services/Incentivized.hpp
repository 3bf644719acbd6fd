#pragma once
// A rewarded video at a named place. `onFinished` is called exactly once: true when the
// player watched it to the reward, false otherwise (closed early, none ready, no
// service). The ad switch does not apply: the player asks for these.
#include <functional>
#include <string>

#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Incentivized {
public:
    using OnFinished = std::function<void(bool)>;

    static inline Slot<void(const std::string&, OnFinished)> show{"Incentivized.show"};
    static inline Slot<void(const std::string&)> fetch{"Incentivized.fetch"};
    static inline Slot<bool(const std::string&)> isAvailable{"Incentivized.isAvailable"};

    static void Show(const std::string& tag, OnFinished onFinished);
    static bool IsAvailable(const std::string& tag);
    static void Fetch(const std::string& tag);
    static void Fetch() { Fetch(std::string()); }

    class Internal {
    public:
        static void AddDependenciesMethods();
    };
    static void Internal_RuntimeInitialize() { Internal::AddDependenciesMethods(); }
};

}  // namespace vantor::framework::services
