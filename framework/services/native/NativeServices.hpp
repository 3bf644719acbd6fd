#pragma once
// Game services on the desktop: the player is always signed in locally, and the best
// scores and achievement progress are kept in the save ("services.leaderboard.<id>",
// "services.achievement.<id>"), each only ever rising.
#include <cstdint>
#include <string>

#include "framework/services/Services.hpp"

namespace vantor::framework::services {

class LocalSocialPlatform : public SocialPlatform {
public:
    static constexpr const char* leaderboardKeyPrefix = "services.leaderboard.";
    static constexpr const char* achievementKeyPrefix = "services.achievement.";

    void Authenticate(std::function<void(bool)> done) override;
    void ReportScore(const std::string& leaderboardId, int64_t value, std::function<void(bool)> done) override;
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;
    void ShowLeaderboards() override;
    void ShowAchievements() override;
    std::string LocalUserName() const override;

    static int BestScore(const std::string& leaderboardId);
    static float Progress(const std::string& achievementId);
};

void FillServicesSlots();

}  // namespace vantor::framework::services
