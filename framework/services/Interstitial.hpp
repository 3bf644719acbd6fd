#pragma once
// A full-screen ad at a named place, after which the caller goes on. The completion
// runs exactly once: at once when nothing is shown (ads off, no ad for the place),
// else when the ad closes.
#include <functional>
#include <string>

#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Interstitial {
public:
    using OnClosed = std::function<void()>;

    static inline Slot<bool(const std::string&, OnClosed)> show{"Interstitial.show"};
    static inline Slot<bool(const std::string&)> isAvailable{"Interstitial.isAvailable"};
    static inline Slot<void(const std::string&)> fetch{"Interstitial.fetch"};

    // Returns whether an ad is on screen now.
    static bool Show(const std::string& tag, OnClosed onClosed);
    static bool Show(const std::string& tag) { return Show(tag, nullptr); }
    static bool Show() { return Show(std::string(), nullptr); }
    static void Fetch(const std::string& tag);
    static void Fetch() { Fetch(std::string()); }
    static bool IsAvailable(const std::string& tag);

    class Internal {
    public:
        static void AddDependenciesMethods();
    };
    static void Internal_RuntimeInitialize() { Internal::AddDependenciesMethods(); }
};

}  // namespace vantor::framework::services
