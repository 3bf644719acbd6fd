/*
 * Stands in for an online game service by keeping scores and progress in the storage manager. Both
 * report methods compare with the stored value and save only a higher one, and the two Show
 * methods read those values back for the ids listed in the settings. FillServicesSlots hands
 * Services the instance to use.
 */
#include "framework/services/native/NativeServices.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/managers/SettingsManager.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/services/native/Toast.hpp"

namespace vantor::framework::services {

void LocalSocialPlatform::Authenticate(std::function<void(bool)> done) {
    if (done) done(true);
}

int LocalSocialPlatform::BestScore(const std::string& id) {
    return StorageManager::GetInt(leaderboardKeyPrefix + id, 0, 0, std::numeric_limits<int>::max());
}

float LocalSocialPlatform::Progress(const std::string& id) {
    return StorageManager::GetFloat(achievementKeyPrefix + id, 0.0f, 0.0f, 100.0f);
}

void LocalSocialPlatform::ReportScore(const std::string& id, int64_t value, std::function<void(bool)> done) {
    if (id.empty() || value < 0) {
        if (done) done(false);
        return;
    }
    // The stored score is an int, so a larger value is capped, not wrapped: with a 32-bit int,
    // 3000000000 becomes 2147483647.
    int clamped = static_cast<int>(std::min<int64_t>(value, std::numeric_limits<int>::max()));
    // A leaderboard keeps the best result: a lower one is accepted and changes nothing.
    if (clamped > BestScore(id)) {
        StorageManager::SetInt(leaderboardKeyPrefix + id, clamped);
        StorageManager::Save();
    }
    if (done) done(true);
}

void LocalSocialPlatform::ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) {
    // NaN would pass through the clamp below unchanged; infinity is refused too, not read as 100.
    if (id.empty() || !std::isfinite(percent)) {
        if (done) done(false);
        return;
    }
    // 120 is kept as 100 and -5 as 0. Zero never exceeds the stored progress, so it writes nothing
    // yet still reports success.
    float value = static_cast<float>(std::clamp(percent, 0.0, 100.0));
    if (value > Progress(id)) {
        StorageManager::SetFloat(achievementKeyPrefix + id, value);
        StorageManager::Save();
    }
    if (done) done(true);
}

void LocalSocialPlatform::ShowLeaderboards() {
    const auto& boards = SettingsManager::settings.services.leaderboards;
    if (boards.empty()) return;
    // Only the first leaderboard in the settings is shown; the check above keeps front() off an
    // empty list.
    Toast::Notify("BEST LEVEL " + std::to_string(BestScore(boards.front())), "Kept on this computer");
}

void LocalSocialPlatform::ShowAchievements() {
    const auto& ids = SettingsManager::settings.services.achievements;
    int done = 0;
    for (const auto& id : ids)
        if (Progress(id) >= 100.0f) ++done;
    Toast::Notify("ACHIEVEMENTS " + std::to_string(done) + "/" + std::to_string(ids.size()), "Kept on this computer");
}

std::string LocalSocialPlatform::LocalUserName() const {
    const char* user = std::getenv("USER");
    // An unset and an empty USER both give "Player"; the null test must come before the
    // dereference.
    return user && *user ? user : "Player";
}

void FillServicesSlots() { Services::SetPlatform(std::make_shared<LocalSocialPlatform>()); }

}  // namespace vantor::framework::services
