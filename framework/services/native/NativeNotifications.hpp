#pragma once
// Local notifications on the desktop: kept in the save ("notifications.pending") with
// the time each falls due, and shown as in-game notices the next time the game starts
// once due: when the notice screen (settings: "Menu") first shows. The permission is the
// player's (granted unless cancelled); there is no system prompt.
#include <cstdint>
#include <string>
#include <vector>

namespace vantor::framework::services {

class NativeNotifications {
public:
    static constexpr const char* pendingKey = "notifications.pending";
    static constexpr const char* permissionKey = "notifications.permission";

    struct Entry {
        std::string text;
        int64_t time = 0;  // seconds since 1970, UTC
        bool operator==(const Entry& o) const { return text == o.text && time == o.time; }
    };

    static std::vector<Entry> Load();
    static void Store(const std::vector<Entry>& entries);
    static void Add(const std::string& text, int64_t time);
    // Removes and returns the entries due at `now` (time <= now), oldest first; the rest
    // stay stored.
    static std::vector<Entry> TakeDue(int64_t now);
    // The wall clock in seconds since 1970.
    static int64_t Now();

    // At start: what fell due while the game was closed, waiting for the notice screen.
    static void OnApplicationStarted();
    static void OnScreenShowed(const std::string& name);
    static const std::vector<Entry>& waiting() { return waiting_; }

private:
    static inline std::vector<Entry> waiting_;
};

}  // namespace vantor::framework::services
