#pragma once
// Whether the internet can be reached, as the system sees its network (no traffic is
// sent to find out). Callers treat any answer but NotReachable as online. The facade
// looks at the answer every frame (the system is read off the frame thread, so this is
// only the last reading) and announces a change between online and offline with
// InternetEnabled or InternetDisabled.
#include "engine/platform/NetworkState.hpp"
#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Internet {
public:
    using Reachability = engine::Reachability;
    static inline Slot<Reachability()> getType{"Internet.getType"};

    // Points the slot at the engine's network monitor and starts watching it.
    static void Initialise();
    static Reachability GetReachability() { return getType(); }
    static bool IsReachable() { return GetReachability() != Reachability::NotReachable; }

    // The frame's look: the first one only notes the answer, later ones raise an event
    // when it has gone from offline to online or back.
    static void OnUpdate();

private:
    static inline bool known_ = false;
    static inline bool online_ = false;
};

}  // namespace vantor::framework::services
