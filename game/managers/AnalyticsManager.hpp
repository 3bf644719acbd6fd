#pragma once
// The rate popup's answer as analytics events.
namespace vantor::application::managers {

class AnalyticsManager {
public:
    static void Initialise();
    static void RateAccepted(int stars);
    static void RateCancelled();
};

}  // namespace vantor::application::managers
