#pragma once
// Whether the internet can be reached, as the system sees its network (no traffic is
// sent to find out). Callers treat any answer but NotReachable as online.
#include "engine/platform/NetworkState.hpp"
#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Internet {
public:
    using Reachability = engine::Reachability;
    static inline Slot<Reachability()> getType{"Internet.getType"};

    // Points the slot at the engine's network monitor.
    static void Initialise();
    static Reachability GetReachability() { return getType(); }
    static bool IsReachable() { return GetReachability() != Reachability::NotReachable; }
};

}  // namespace vantor::framework::services
