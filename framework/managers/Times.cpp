/*
 * Reads the system clock, shifts it to local time and derives seconds from it. A pinned value
 * replaces the clock for every caller. The overloads that take a key read the start time from
 * storage and compare it with now.
 */
#include "framework/managers/Times.hpp"

#include <chrono>
#include <ctime>

#include "framework/managers/StorageManager.hpp"

namespace vantor::framework {
namespace {
int64_t g_fixedNow = 0;
}

int64_t Times::NowMilliseconds() {
    if (g_fixedNow) return g_fixedNow;
    using namespace std::chrono;
    int64_t utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Local time: shift by the zone's offset from UTC at this moment.
    std::time_t t = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    // For a zone two hours ahead of UTC the offset is 7200 seconds, so 7,200,000 ms are added.
    return utcMs + static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

int Times::NowSeconds() { return static_cast<int>(NowMilliseconds() / 1000); }

// A key never stored reads as 0, so the time is counted from 1970.
bool Times::IsSecondsElapsedSince(std::string_view key, int n) {
    return IsSecondsElapsedSince(StorageManager::GetInt(key, 0), n);
}
bool Times::IsMinutesElapsedSince(std::string_view key, int n) {
    return IsMinutesElapsedSince(StorageManager::GetInt(key, 0), n);
}
bool Times::IsHoursElapsedSince(std::string_view key, int n) {
    return NowSeconds() - StorageManager::GetInt(key, 0) >= 3600 * n;
}
bool Times::IsDaysElapsedSince(std::string_view key, int n) {
    return IsDaysElapsedSince(StorageManager::GetInt(key, 0), n);
}

std::string Times::Decorate(int value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

void Times::SetNowForTests(int64_t ms) { g_fixedNow = ms; }

}  // namespace vantor::framework
