#pragma once
// The publisher's own operations: its rate invitation and the social accounts, both
// the maker's (constants of the build) and the publisher's (from its package).
#include <string>

#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Publisher {
public:
    static inline Slot<void()> enableAggressivePromotion{"Publisher.enableAggressivePromotion"};
    static inline Slot<std::string()> getPublisherTwitterId{"Publisher.getPublisherTwitterId"};
    static inline Slot<std::string()> getPublisherTwitterName{"Publisher.getPublisherTwitterName"};
    static inline Slot<std::string()> getPublisherFacebookId{"Publisher.getPublisherFacebookId"};
    static inline Slot<std::string()> getPublisherInstagramId{"Publisher.getPublisherInstagramId"};
    static inline Slot<std::string()> getPublisherYoutubeId{"Publisher.getPublisherYoutubeId"};
    static inline Slot<std::string()> getAttributionKey{"Publisher.getAttributionKey"};
    static inline Slot<std::string()> getFirstNetworkId{"Publisher.getFirstNetworkId"};
    static inline Slot<std::string()> getSecondNetworkId{"Publisher.getSecondNetworkId"};

    // Calls the slot when set, and raises PublisherAggressivePromotionEnabled always.
    static void EnableAggressivePromotion();

    static std::string GetTwitterId();
    static std::string GetTwitterName();
    static std::string GetFacebookId();
    static std::string GetInstagramId();
    static std::string GetYoutubeId();

    // Empty when no package answers.
    static std::string GetPublisherTwitterId();
    static std::string GetPublisherTwitterName();
    static std::string GetPublisherFacebookId();
    static std::string GetPublisherInstagramId();
    static std::string GetPublisherYoutubeId();

    static std::string GetAttributionKey();
    static std::string GetPublisherAttributionKey();
    static std::string GetFirstNetworkId();
    static std::string GetPublisherFirstNetworkId();
    static std::string GetSecondNetworkId();
    static std::string GetPublisherSecondNetworkId();

    class Internal {
    public:
        static void AddDependenciesMethods();
        // Asks the publisher to invite the player to rate the game.
        static void EnableAggressivePromotion();
    };
    static void Internal_RuntimeInitialize() { Internal::AddDependenciesMethods(); }
};

// The ad mediation's own view; nothing fills or calls it here.
class Mediation {
public:
    static inline Slot<void()> show{"Mediation.show"};
    static void Show();
};

// The publisher's cross-promotion view. Showing and fetching wait for ads to be on;
// hiding always works.
class Promotion {
public:
    static inline Slot<void()> fetch{"Promotion.fetch"};
    static inline Slot<void()> show{"Promotion.show"};
    static inline Slot<void()> hide{"Promotion.hide"};
    static void Fetch();
    static void Show();
    static void Hide();
};

}  // namespace vantor::framework::services
