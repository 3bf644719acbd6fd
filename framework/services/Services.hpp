#pragma once
// The platform's game services: sign-in, leaderboards and achievements, over a social
// platform (the phone's, or this platform's local record kept in the save). A failed
// or still running automatic sign-in is not retried automatically; a manual one is.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/services/Slot.hpp"

namespace engine {
class Texture;
}

namespace vantor::framework::services {

// What the game services ask of the platform. Answers may come at once or later; each
// callback is called once.
class SocialPlatform {
public:
    virtual ~SocialPlatform() = default;
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    virtual void ReportScore(const std::string& leaderboardId, int64_t value, std::function<void(bool)> done) = 0;
    virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) = 0;
    virtual void ShowLeaderboards() = 0;
    virtual void ShowAchievements() = 0;
    virtual std::string LocalUserName() const = 0;
    virtual std::shared_ptr<engine::Texture> LocalUserImage() const { return nullptr; }
};

class Services {
public:
    enum class Result : int32_t { None = 0, Succeed = 1, Failed = 2 };
    using ServicesDelegate = std::function<void(Result)>;

    static inline bool isServicesConnected = false;
    static inline bool isServicesDisconnected = false;
    static inline Slot<void()> activate{"Services.activate"};
    static inline std::function<bool()> isAvailable = [] { return true; };
    static inline std::function<bool()> isConnected = [] { return isServicesConnected; };

    static void Initialise();
    // The platform the operations go to; without one a sign-in fails.
    static void SetPlatform(std::shared_ptr<SocialPlatform> platform) { platform_ = std::move(platform); }
    static SocialPlatform* platform() { return platform_.get(); }

    static void Connect(bool manual, std::function<void(bool)> done);
    static void Connect(std::function<void(bool)> done) { Connect(true, std::move(done)); }
    static void Connect() { Connect(true, nullptr); }
    static void ShowLeaderboards();
    static void ShowAchievements();
    static void UpdateLeaderboard(int index, int64_t value, ServicesDelegate delegate);
    static void UpdateAchievement(const std::string& id, float value, ServicesDelegate delegate);
    static void UpdateAchievement(const std::string& id, ServicesDelegate delegate) {
        UpdateAchievement(id, 100.0f, std::move(delegate));
    }
    static std::string GetPlayerName();
    static std::shared_ptr<engine::Texture> GetPlayerImage();
    static bool IsConnected() { return isConnected ? isConnected() : isServicesConnected; }
    static bool IsAvailable() { return isAvailable ? isAvailable() : true; }
    static void Activate() { if (activate) activate(); }
    // The platform gives no way to sign out: throws std::logic_error.
    [[noreturn]] static void Disconnect();

    static void ResetForTests();

private:
    static void OnServicesConnected();
    static void OnServicesDisconnected();
    static inline std::shared_ptr<SocialPlatform> platform_;
    static inline bool initialised_ = false;
};

}  // namespace vantor::framework::services
