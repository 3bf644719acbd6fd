/*
 * Keeps pending notices as JSON text in the storage manager and later shows them as alerts.
 * FillNotificationsSlots connects the service's slots to this storage and subscribes two event
 * handlers. At application start the due entries move from the save to waiting_, and the
 * configured screen's next showing empties waiting_ into alerts. Add and TakeDue each load the
 * whole list and write it back through Store, so the save is the only copy of what is not yet due.
 */
#include "framework/services/native/NativeNotifications.hpp"

#include <algorithm>
#include <chrono>
#include <charconv>

#include "engine/core/Log.hpp"
#include "framework/events/Events.hpp"
#include "framework/events/NativeMessages.hpp"
#include "framework/managers/Serialization.hpp"
#include "framework/managers/StorageManager.hpp"
#include "framework/services/Alert.hpp"
#include "framework/services/Notifications.hpp"
#include "framework/services/native/NativeSettings.hpp"

namespace vantor::framework::services {
namespace {

// The stored form: {"entries": [{"text": ..., "time": "<seconds>"}]}. The time is a
// decimal string: stored numbers are 32-bit.
struct StoredEntry : engine::Fields {
    std::string text;
    std::string time;
    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("text", text);
        v.Field("time", time);
    }
};
struct StoredList : engine::Fields {
    std::vector<StoredEntry> entries;
    void VisitFields(engine::FieldVisitor& v) override { engine::VisitRecords(v, "entries", entries); }
};

// The whole string must be a number: "12x" parses as 12 but stops before the x and is refused, as
// are an empty string and a value too large for 64 bits. `out` may already be changed when this
// returns false.
bool ParseTime(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size();
}

// With nothing stored the default of 1 counts as granted; only a stored 1 does otherwise.
bool Granted() { return StorageManager::GetInt(NativeNotifications::permissionKey, 1) == 1; }

}  // namespace

// Damaged text gives an empty list, while one bad time drops only its own entry. Loading never
// writes, so bad data stays in the save until the next Store replaces it.
std::vector<NativeNotifications::Entry> NativeNotifications::Load() {
    std::vector<Entry> out;
    std::string text = StorageManager::GetString(pendingKey);
    if (text.empty()) return out;
    StoredList list;
    try {
        list = Json::Deserialize<StoredList>(text, std::string("saved '") + pendingKey + "'");
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Saved notifications are damaged and were dropped: ") + e.what());
        return out;
    }
    for (const StoredEntry& s : list.entries) {
        Entry e{s.text, 0};
        if (!ParseTime(s.time, e.time)) {
            engine::Log::Warning(std::string("Saved '") + pendingKey + "': a notification's time '" + s.time +
                                 "' is not a whole number; dropped");
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Replaces the whole stored list. An empty one removes the key, which Load reads back as no
// entries.
void NativeNotifications::Store(const std::vector<Entry>& entries) {
    if (entries.empty()) {
        StorageManager::Remove(pendingKey);
    } else {
        StoredList list;
        for (const Entry& e : entries) {
            StoredEntry s;
            s.text = e.text;
            s.time = std::to_string(e.time);
            list.entries.push_back(std::move(s));
        }
        StorageManager::SetString(pendingKey, Json::Serialize(list));
    }
    StorageManager::Save();
}

void NativeNotifications::Add(const std::string& text, int64_t time) {
    std::vector<Entry> entries = Load();
    // Duplicates are kept: the same text and time added twice gives two notices.
    entries.push_back({text, time});
    Store(entries);
}

// With now = 100 and stored times 100, 40 and 130, this returns 40 then 100 and leaves 130 stored.
// When nothing is due it returns before writing, so the save is untouched.
std::vector<NativeNotifications::Entry> NativeNotifications::TakeDue(int64_t now) {
    std::vector<Entry> all = Load(), due, later;
    for (Entry& e : all) (e.time <= now ? due : later).push_back(std::move(e));
    if (due.empty()) return due;
    // Stable, so notices with equal times keep the order in which they were added.
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    Store(later);
    return due;
}

int64_t NativeNotifications::Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void NativeNotifications::OnApplicationStarted() {
    // Taken out of the save at once: a notice is shown once, even if the game is quit
    // before the notice screen comes.
    std::vector<Entry> due = TakeDue(Now());
    waiting_.insert(waiting_.end(), due.begin(), due.end());
}

void NativeNotifications::OnScreenShowed(const std::string& name) {
    if (waiting_.empty() || name != NativeSettings::Get().notices.showOnScreen) return;
    std::vector<Entry> shown;
    // waiting_ is emptied before the first alert, so a screen event raised while alerts open finds
    // nothing to repeat and cannot alter the list being walked.
    shown.swap(waiting_);
    for (const Entry& e : shown) Alert::Show(NativeSettings::Get().notices.title, e.text);
}

void FillNotificationsSlots() {
    // In-game notices need no system permission: granted unless the player cancelled it,
    // and a request is answered at once through the platform's message path.
    Notifications::requestPermissions += [] {
        StorageManager::SetInt(NativeNotifications::permissionKey, 1);
        StorageManager::Save();
        NativeMessages::Dispatch("OnNotifications", "Accepted");
    };
    Notifications::cancelPermissions += [] {
        StorageManager::SetInt(NativeNotifications::permissionKey, 0);
        StorageManager::Save();
    };
    // Assigned, not added: this answer replaces whatever was plugged in before.
    Notifications::isPermissionsGranted = [] { return Granted(); };
    Notifications::clearNotifications += [] { NativeNotifications::Store({}); };
    Notifications::createNotification += [](const std::string& text, int64_t time) {
        if (!Granted()) {
            engine::Log::Info("Notification not kept: the player turned notifications off.");
            return;
        }
        NativeNotifications::Add(text, time);
    };
    Events::ApplicationStarted += Function<&NativeNotifications::OnApplicationStarted>();
    Events::ScreenShowed += Function<&NativeNotifications::OnScreenShowed>();
}

}  // namespace vantor::framework::services
