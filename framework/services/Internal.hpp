#pragma once
// Who the application is: its store identifier, package name, version and build
// number, and the address of its store page.
#include <string>

#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Internal {
public:
    static inline Slot<std::string()> getStoreLink{"Internal.getStoreLink"};
    static inline Slot<std::string()> getBuild{"Internal.getBuild"};

    // The framework settings' store identifier ("data.index").
    static std::string GetApplicationID();
    // The application identifier the platform knows the game by.
    static std::string GetPackageName();
    // The version of this build ("0.0.0" when the build wrote no information).
    static std::string GetVersion();
    // Empty when the platform gives none.
    static std::string GetBuild();
    static std::string GetStoreLink();
};

}  // namespace vantor::framework::services
