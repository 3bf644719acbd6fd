/*
 * Signs the player in to a social platform and sends scores, achievements and screen requests
 * through that sign-in. Each of those operations goes through Connect, which answers at once when
 * already connected and otherwise authenticates first. The outcome is raised as an event, and the
 * handlers subscribed by Initialise turn it into the two connection flags that later calls to
 * Connect read. Without Initialise a successful sign-in is not remembered.
 */
#include "framework/services/Services.hpp"

#include <stdexcept>

#include "engine/core/Log.hpp"
#include "framework/events/Events.hpp"
#include "framework/managers/SettingsManager.hpp"
#include "framework/services/DeviceHooks.hpp"

namespace vantor::framework::services {

void Services::Initialise() {
    if (initialised_) return;
    initialised_ = true;
    Events::ServicesConnected += Function<&Services::OnServicesConnected>();
    Events::ServicesDisconnected += Function<&Services::OnServicesDisconnected>();
}

// Puts the default hooks back and drops the platform, but keeps initialised_, since the
// subscriptions remain.
void Services::ResetForTests() {
    isServicesConnected = false;
    isServicesDisconnected = false;
    isAvailable = [] { return true; };
    isConnected = [] { return isServicesConnected; };
    activate.Clear();
    platform_.reset();
}

void Services::Connect(bool manual, std::function<void(bool)> done) {
    // Holds done by reference, so it may be used only before done is moved into the Authenticate
    // callback.
    auto finish = [&done](bool ok) {
        if (done) done(ok);
    };
    if (IsConnected()) return finish(true);
    // An automatic attempt stops once isServicesDisconnected is set; a manual one ignores it.
    // Being offline fails without touching the flags, so a later automatic attempt may still go
    // through.
    if ((manual || !isServicesDisconnected) && DeviceHooks::IsInternetReachable() && IsAvailable()) {
        isServicesConnected = false;
        // Set before the answer is known, so automatic calls made while this sign-in runs fail and
        // do not start a second one. Only a successful sign-in clears it outside tests.
        isServicesDisconnected = true;
        Activate();
        if (!platform_) {
            Events::ServicesDisconnected.Call();
            return finish(false);
        }
        platform_->Authenticate([done = std::move(done)](bool ok) {
            // The event comes before done, so the flags are up to date when the callback runs.
            if (ok) Events::ServicesConnected.Call();
            else Events::ServicesDisconnected.Call();
            if (done) done(ok);
        });
        return;
    }
    finish(false);
}

void Services::OnServicesConnected() {
    isServicesConnected = true;
    isServicesDisconnected = false;
    Events::ServicesConnectionStateChanged.Call();
}

void Services::OnServicesDisconnected() {
    isServicesConnected = false;
    isServicesDisconnected = true;
    Events::ServicesConnectionStateChanged.Call();
}

void Services::ShowLeaderboards() {
    // Counts as manual because the player asked for it, so an earlier failed sign-in does not
    // block it. If this one fails, nothing is shown.
    Connect(true, [](bool ok) {
        if (ok && platform_) platform_->ShowLeaderboards();
    });
}

void Services::ShowAchievements() {
    Connect(true, [](bool ok) {
        if (ok && platform_) platform_->ShowAchievements();
    });
}

void Services::UpdateLeaderboard(int index, int64_t value, ServicesDelegate delegate) {
    const auto& boards = SettingsManager::settings.services.leaderboards;
    // The index is a position in the settings list: with two boards, 0 and 1 pass and 2 is refused
    // before any sign-in.
    if (index < 0 || static_cast<size_t>(index) >= boards.size()) {
        engine::Log::Warning("leaderboard " + std::to_string(index) +
                             " is not in services.leaderboards of Settings/settings; score not reported");
        if (delegate) delegate(Result::Failed);
        return;
    }
    // Copied, because the sign-in may finish long after this method has returned.
    std::string id = boards[static_cast<size_t>(index)];
    Connect(false, [id, value, delegate = std::move(delegate)](bool ok) {
        // The platform is tested again here, as it may have been replaced or removed during the
        // sign-in.
        if (!ok || !platform_) {
            if (delegate) delegate(Result::Failed);
            return;
        }
        platform_->ReportScore(id, value, [delegate](bool reported) {
            if (delegate) delegate(reported ? Result::Succeed : Result::Failed);
        });
    });
}

// The value is a percentage; the overload without one passes 100. Like a score, it signs in
// automatically, so after a failed sign-in it reports Failed and does not ask again.
void Services::UpdateAchievement(const std::string& id, float value, ServicesDelegate delegate) {
    Connect(false, [id, value, delegate = std::move(delegate)](bool ok) {
        if (!ok || !platform_) {
            if (delegate) delegate(Result::Failed);
            return;
        }
        platform_->ReportProgress(id, static_cast<double>(value), [delegate](bool reported) {
            if (delegate) delegate(reported ? Result::Succeed : Result::Failed);
        });
    });
}

// Asks the platform whether or not the player is signed in; without a platform the name is empty
// and the image null.
std::string Services::GetPlayerName() { return platform_ ? platform_->LocalUserName() : std::string(); }

std::shared_ptr<engine::Texture> Services::GetPlayerImage() {
    return platform_ ? platform_->LocalUserImage() : nullptr;
}

void Services::Disconnect() { throw std::logic_error("Services.Disconnect is not implemented by the platform."); }

}  // namespace vantor::framework::services
