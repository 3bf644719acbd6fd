/*
 * Forwards the rate popup's two outcomes to the analytics service: accepting sends the star count
 * along as a parameter, cancelling sends a bare event.
 */
#include "game/managers/AnalyticsManager.hpp"

#include "framework/services/Analytics.hpp"
#include "game/Events.hpp"

namespace vantor::application::managers {

void AnalyticsManager::Initialise() {
    // Repeated calls subscribe nothing more, so one answer sends one event.
    static bool subscribed = false;
    if (subscribed) return;
    subscribed = true;
    Events::RateAccepted += framework::Function<&AnalyticsManager::RateAccepted>();
    Events::RateCancelled += framework::Function<&AnalyticsManager::RateCancelled>();
}

void AnalyticsManager::RateAccepted(int stars) {
    framework::services::Analytics::SendEventWithParameter("Rate.Accepted", "Value", stars);
}

void AnalyticsManager::RateCancelled() { framework::services::Analytics::SendEvent("Rate.Cancelled"); }

}  // namespace vantor::application::managers
