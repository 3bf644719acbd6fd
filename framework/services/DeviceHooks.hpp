#pragma once
// What purchases, game services and sharing need from the device services: whether the
// internet is reachable and the game's store link. The device services fill these when
// they load; unset, the internet counts as reachable and there is no link.
#include <functional>
#include <string>

namespace vantor::framework::services {

struct DeviceHooks {
    static inline std::function<bool()> isInternetReachable;
    static inline std::function<std::string()> storeLink;

    static bool IsInternetReachable() { return isInternetReachable ? isInternetReachable() : true; }
    static std::string StoreLink() { return storeLink ? storeLink() : std::string(); }
};

}  // namespace vantor::framework::services
