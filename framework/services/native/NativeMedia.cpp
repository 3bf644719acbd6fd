// The desktop's links: the store page, the review, the maker's social pages and mail,
// from the addresses in "Settings/settings.native", opened with the desktop's opener.
// The build number and the store link come from the build information and settings.
#include "engine/core/Log.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "framework/managers/BuildInfo.hpp"
#include "framework/services/Internal.hpp"
#include "framework/services/Media.hpp"
#include "framework/services/native/NativeSettings.hpp"

namespace vantor::framework::services {
namespace {

const NativeSettings::Links& Links() { return NativeSettings::Get().links; }

// An empty pattern or account is a link this build does not have: said once, not opened.
void OpenPattern(const char* what, const std::string& pattern, const std::string& id, const std::string& name = {},
                 const std::string& package = {}) {
    if (pattern.empty() || (pattern.find("{id}") != std::string::npos && id.empty()) ||
        (pattern.find("{name}") != std::string::npos && name.empty())) {
        engine::Log::Info(std::string("No ") + what + " link on this platform.");
        return;
    }
    engine::UrlOpener::Open(NativeSettings::Fill(pattern, id, name, package));
}

std::string StoreLink(const std::string& id, const std::string& package) {
    const std::string& pattern = Links().store;
    return pattern.empty() ? std::string() : NativeSettings::Fill(pattern, id, {}, package);
}

}  // namespace

void FillMediaSlots() {
    Media::openReview += [](const std::string& id, const std::string& package) {
        OpenPattern("review", Links().review.empty() ? Links().store : Links().review, id, {}, package);
    };
    Media::openStore += [](const std::string& id, const std::string& package) {
        OpenPattern("store", Links().store, id, {}, package);
    };
    // The desktop has no other installed application to open: its store page it is.
    Media::openApplication += [](const std::string& id, const std::string& package) {
        OpenPattern("store", Links().store, id, {}, package);
    };
    Media::openTwitter += [](const std::string& id, const std::string& name) {
        OpenPattern("Twitter", Links().twitter, id, name);
    };
    Media::openFacebook += [](const std::string& id) { OpenPattern("Facebook", Links().facebook, id); };
    Media::openInstagram += [](const std::string& id) { OpenPattern("Instagram", Links().instagram, id); };
    Media::openYoutube += [](const std::string& id) { OpenPattern("YouTube", Links().youtube, id); };
    Media::openLink += [](const std::string& link) { engine::UrlOpener::Open(link); };
    Media::changeIcon += [](const std::string&) { engine::Log::Info("The application icon cannot change on this platform."); };
    Media::openMail += [] { OpenPattern("mail", Links().mail, {}); };

    Internal::getBuild += [] { return Build::HasInfo() ? std::to_string(Build::GetInfo().number) : std::string(); };
    Internal::getStoreLink += [] { return StoreLink(Internal::GetApplicationID(), Internal::GetPackageName()); };
}

}  // namespace vantor::framework::services
