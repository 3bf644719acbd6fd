#pragma once
// Links out of the game: the store page and in-app review, the maker's and the
// publisher's social pages, any web link, and mail to the maker. The first review
// request asks for a review; every later one opens the store page instead.
#include <string>

#include "framework/services/Slot.hpp"

namespace vantor::framework::services {

class Media {
public:
    static constexpr const char* reviewStorageKey = "media.review";

    static inline Slot<void(const std::string&, const std::string&)> openReview{"Media.openReview"};
    static inline Slot<void(const std::string&, const std::string&)> openStore{"Media.openStore"};
    static inline Slot<void(const std::string&, const std::string&)> openApplication{"Media.openApplication"};
    static inline Slot<void(const std::string&, const std::string&)> openTwitter{"Media.openTwitter"};
    static inline Slot<void(const std::string&)> openFacebook{"Media.openFacebook"};
    static inline Slot<void(const std::string&)> openInstagram{"Media.openInstagram"};
    static inline Slot<void(const std::string&)> openYoutube{"Media.openYoutube"};
    static inline Slot<void(const std::string&)> openLink{"Media.openLink"};
    static inline Slot<void(const std::string&)> changeIcon{"Media.changeIcon"};
    static inline Slot<void()> openMail{"Media.openMail"};

    // Raises ReviewOpened either way.
    static void OpenReview();
    static void OpenStore();
    static void OpenStore(const std::string& id, const std::string& bundle);
    static void OpenApplication(const std::string& id, const std::string& bundle);
    // Each raises its ...Opened event, whether or not anything could open.
    static void OpenTwitter(const std::string& id, const std::string& name);
    static void OpenFacebook(const std::string& id);
    static void OpenInstagram(const std::string& id);
    static void OpenYoutube(const std::string& id);
    // The maker's own accounts.
    static void OpenTwitter();
    static void OpenFacebook();
    static void OpenInstagram();
    static void OpenYoutube();
    // The publisher's accounts (empty here: nothing opens, the event still goes out).
    static void OpenPublisherTwitter();
    static void OpenPublisherFacebook();
    static void OpenPublisherInstagram();
    static void OpenPublisherYoutube();
    static void OpenLink(const std::string& link);
    static void ChangeIcon(const std::string& id);
    static void OpenMail();
};

}  // namespace vantor::framework::services
