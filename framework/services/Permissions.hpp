#pragma once
// The player's consent to data processing: the privacy screen and what it was answered.
// The publisher package serves it; its outcome arrives as PrivacyAccepted or
// PrivacyRejected.
#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Permissions {
public:
    static inline Slot<void()> showPrivacySettings{"Permissions.showPrivacySettings"};
    static inline Slot<void()> hidePrivacySettings{"Permissions.hidePrivacySettings"};
    static inline Slot<bool()> isPrivacySettingsAvailable{"Permissions.isPrivacySettingsAvailable"};
    static inline Slot<bool()> isPrivacySettingsAccepted{"Permissions.isPrivacySettingsAccepted"};

    static void ShowPrivacySettings() { showPrivacySettings(); }
    static void HidePrivacySettings() { hidePrivacySettings(); }
    static bool IsPrivacySettingsAvailable() { return isPrivacySettingsAvailable(); }
    static bool IsPrivacySettingsAccepted() { return isPrivacySettingsAccepted(); }

    // Publisher glue (filled by the publisher package).
    class Internal {
    public:
        static void AddDependenciesMethods();
    };
    static void Internal_RuntimeInitialize() { Internal::AddDependenciesMethods(); }
};

}  // namespace vantor::framework::services
