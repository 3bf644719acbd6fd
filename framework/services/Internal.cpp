#include "framework/services/Internal.hpp"

#include "framework/events/NativeMessages.hpp"
#include "framework/managers/BuildInfo.hpp"
#include "framework/managers/SettingsManager.hpp"

namespace vantor::framework::services {

std::string Internal::GetApplicationID() { return SettingsManager::settings.data.index; }

// The desktop has no package manager identity of its own: the store identifier is it,
// unless the platform said otherwise.
std::string Internal::GetPackageName() {
    const std::string& package = NativeMessages::packageIdentifier();
    return package.empty() ? GetApplicationID() : package;
}

std::string Internal::GetVersion() { return Build::HasInfo() ? Build::GetInfo().version : "0.0.0"; }
std::string Internal::GetBuild() { return getBuild(); }
std::string Internal::GetStoreLink() { return getStoreLink(); }

}  // namespace vantor::framework::services
