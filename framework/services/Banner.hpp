#pragma once
// The banner along the bottom edge. Shown only while ads are on; hidden whatever the
// state. Follows the ad switch by itself.
#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Banner {
public:
    static inline Slot<void()> show{"Banner.show"};
    static inline Slot<void()> hide{"Banner.hide"};

    static void Initialise();
    static void Show();
    static void Hide();

    // Publisher glue (filled by the publisher package).
    class Internal {
    public:
        static void AddDependenciesMethods();
    };
    static void Internal_RuntimeInitialize() { Internal::AddDependenciesMethods(); }
};

}  // namespace vantor::framework::services
