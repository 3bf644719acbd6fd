#pragma once
// Local notifications: a text due at a time, and the player's permission for them. The
// answer to a permission request arrives as NotificationsPermissionsAccepted or
// NotificationsPermissionsRejected.
#include <cstdint>
#include <string>

#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Notifications {
public:
    static inline Slot<void()> requestPermissions{"Notifications.requestPermissions"};
    static inline Slot<void()> cancelPermissions{"Notifications.cancelPermissions"};
    static inline Slot<void()> clearNotifications{"Notifications.clearNotifications"};
    static inline Slot<void(const std::string&, int64_t)> createNotification{"Notifications.createNotification"};
    static inline Slot<bool()> isPermissionsGranted{"Notifications.isPermissionsGranted"};

    static void RequestPermissions() { requestPermissions(); }
    static void CancelPermissions() { cancelPermissions(); }
    static void ClearNotifications() { clearNotifications(); }
    // `time`: when it is due, in seconds since 1970 (UTC).
    static void CreateNotification(const std::string& text, int64_t time) { createNotification(text, time); }
    static bool IsPermissionsGranted() { return isPermissionsGranted(); }
};

}  // namespace vantor::framework::services
