/*
 * Supplies account ids and service keys, and forwards promotion calls to slots that a publisher
 * package fills. The maker's values are constants returned as they are, while the publisher's are
 * read from slots through Ask. Each slot is passed to ValidateDependency before it is called, with
 * NotSupportedPublisherDependency as the exception type.
 */
#include "framework/services/Publisher.hpp"

#include "framework/events/Events.hpp"
#include "framework/services/Ad.hpp"
#include "framework/services/DependenciesManager.hpp"
#include "framework/services/Exceptions.hpp"

namespace vantor::framework::services {

namespace {
using NotSupported = NotSupportedPublisherDependency;

// The maker's own accounts.
constexpr const char* twitterId = "1298443107765512193";
constexpr const char* twitterName = "vantorgames";
constexpr const char* facebookId = "104772361998425";
constexpr const char* instagramId = "vantorgames";
// Carries the "channel/" part as well as the id, and reaches the openYoutube slot in that form.
constexpr const char* youtubeId = "channel/UC7mQ2vXkP4nR9dLw3sTa8Jg";
// Keys of the attribution service and of the two ad networks: none on this platform.
constexpr const char* attributionKey = "";
constexpr const char* firstNetworkId = "";
constexpr const char* secondNetworkId = "";

// Unlike the void calls below, this does not test the slot after validation, so the result for an
// unfilled one is left to Slot itself.
std::string Ask(const Slot<std::string()>& slot) {
    DependenciesManager::ValidateDependency<NotSupported>(slot);
    return slot();
}
}  // namespace

void Publisher::EnableAggressivePromotion() {
    DependenciesManager::ValidateDependency<NotSupported>(enableAggressivePromotion);
    // An empty slot that validation lets pass is skipped, and the event still goes out.
    if (enableAggressivePromotion) enableAggressivePromotion();
    Events::PublisherAggressivePromotionEnabled.Call();
}

std::string Publisher::GetTwitterId() { return twitterId; }
std::string Publisher::GetTwitterName() { return twitterName; }
std::string Publisher::GetFacebookId() { return facebookId; }
std::string Publisher::GetInstagramId() { return instagramId; }
std::string Publisher::GetYoutubeId() { return youtubeId; }

std::string Publisher::GetPublisherTwitterId() { return Ask(getPublisherTwitterId); }
std::string Publisher::GetPublisherTwitterName() { return Ask(getPublisherTwitterName); }
std::string Publisher::GetPublisherFacebookId() { return Ask(getPublisherFacebookId); }
std::string Publisher::GetPublisherInstagramId() { return Ask(getPublisherInstagramId); }
std::string Publisher::GetPublisherYoutubeId() { return Ask(getPublisherYoutubeId); }

std::string Publisher::GetAttributionKey() { return attributionKey; }
// This slot and the two network ones lack "Publisher" in their names, yet they give the
// publisher's values, not the constants above.
std::string Publisher::GetPublisherAttributionKey() { return Ask(getAttributionKey); }
std::string Publisher::GetFirstNetworkId() { return firstNetworkId; }
std::string Publisher::GetPublisherFirstNetworkId() { return Ask(getFirstNetworkId); }
std::string Publisher::GetSecondNetworkId() { return secondNetworkId; }
std::string Publisher::GetPublisherSecondNetworkId() { return Ask(getSecondNetworkId); }

// Does not depend on the ad switch, unlike Promotion's Fetch and Show.
void Mediation::Show() {
    DependenciesManager::ValidateDependency<NotSupported>(show);
    if (show) show();
}

void Promotion::Fetch() {
    // Tested before validation, so with ads off a missing package goes unreported here.
    if (!Ad::IsEnabled()) return;
    DependenciesManager::ValidateDependency<NotSupported>(fetch);
    if (fetch) fetch();
}

void Promotion::Show() {
    if (!Ad::IsEnabled()) return;
    DependenciesManager::ValidateDependency<NotSupported>(show);
    if (show) show();
}

// Leaves out the ad test so that a view opened while ads were on can still be closed after they
// are switched off.
void Promotion::Hide() {
    DependenciesManager::ValidateDependency<NotSupported>(hide);
    if (hide) hide();
}

}  // namespace vantor::framework::services
