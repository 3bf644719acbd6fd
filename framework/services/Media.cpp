/*
 * Forwards requests to open something outside the game to the slots that serve them, and raises an
 * event for reviews and social pages. The overloads without ids fetch them from Internal or
 * Publisher and pass them to the overloads that take ids, so each social event is raised in one
 * place. Store, application, link, icon and mail calls raise none.
 */
#include "framework/services/Media.hpp"

#include "framework/events/Events.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/services/Internal.hpp"
#include "framework/services/Publisher.hpp"

namespace vantor::framework::services {

void Media::OpenReview() {
    if (StorageManager::GetInt(reviewStorageKey, 0) == 1) {
        OpenStore();
    } else {
        // Stored and saved before the slot runs, so the next call finds 1 and opens the store even
        // if the game ends during the review. The slot returns nothing, so a review that never
        // appeared counts as well.
        StorageManager::SetInt(reviewStorageKey, 1);
        StorageManager::Save();
        openReview(Internal::GetApplicationID(), Internal::GetPackageName());
    }
    Events::ReviewOpened.Call();
}

void Media::OpenStore() { OpenStore(Internal::GetApplicationID(), Internal::GetPackageName()); }
void Media::OpenStore(const std::string& id, const std::string& bundle) { openStore(id, bundle); }
void Media::OpenApplication(const std::string& id, const std::string& bundle) { openApplication(id, bundle); }

void Media::OpenTwitter(const std::string& id, const std::string& name) {
    openTwitter(id, name);
    Events::TwitterOpened.Call();
}
void Media::OpenFacebook(const std::string& id) {
    openFacebook(id);
    Events::FacebookOpened.Call();
}
void Media::OpenInstagram(const std::string& id) {
    openInstagram(id);
    Events::InstagramOpened.Call();
}
void Media::OpenYoutube(const std::string& id) {
    openYoutube(id);
    Events::YoutubeOpened.Call();
}

void Media::OpenTwitter() { OpenTwitter(Publisher::GetTwitterId(), Publisher::GetTwitterName()); }
void Media::OpenFacebook() { OpenFacebook(Publisher::GetFacebookId()); }
void Media::OpenInstagram() { OpenInstagram(Publisher::GetInstagramId()); }
void Media::OpenYoutube() { OpenYoutube(Publisher::GetYoutubeId()); }

// Shares the overload with the maker's account, so listeners get the same TwitterOpened event for
// both.
void Media::OpenPublisherTwitter() { OpenTwitter(Publisher::GetPublisherTwitterId(), Publisher::GetPublisherTwitterName()); }
void Media::OpenPublisherFacebook() { OpenFacebook(Publisher::GetPublisherFacebookId()); }
void Media::OpenPublisherInstagram() { OpenInstagram(Publisher::GetPublisherInstagramId()); }
void Media::OpenPublisherYoutube() { OpenYoutube(Publisher::GetPublisherYoutubeId()); }

void Media::OpenLink(const std::string& link) { openLink(link); }
void Media::ChangeIcon(const std::string& id) { changeIcon(id); }
void Media::OpenMail() { openMail(); }

}  // namespace vantor::framework::services
