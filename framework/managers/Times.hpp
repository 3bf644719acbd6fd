/*
 * Gives the current time in several units, converts spans to seconds and tests whether a span has
 * passed since a given time. Apart from the millisecond calls, times and spans are plain ints in
 * seconds. The results follow NowMilliseconds, so pinning that clock moves them together.
 */
#pragma once
// Wall-clock helpers on the device's local clock, counted from 1970-01-01 00:00 local
// time and truncated to whole units.
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor::framework {

class Times {
public:
    static constexpr float targetTimeScale = 1.0f;
    static constexpr float targetFixedDeltaTime = 1.0f / 60.0f;

    static int64_t NowMilliseconds();
    static int NowSeconds();
    static int NowMinutes() { return NowSeconds() / 60; }
    static int NowHours() { return NowSeconds() / 3600; }
    // Rises at local midnight, because the seconds are already local: 86399 gives 0 and 86400
    // gives 1.
    static int NowDays() { return NowSeconds() / 86400; }

    static int64_t Milliseconds(int64_t n) { return n; }
    static int Seconds(int n) { return n; }
    static int Minutes(int n) { return 60 * n; }
    static int Hours(int n) { return 3600 * n; }
    static int Days(int n) { return 86400 * n; }

    static bool IsMillisecondsElapsedSince(int64_t time, int64_t n) { return NowMilliseconds() - time >= n; }
    static bool IsSecondsElapsedSince(int time, int n) { return NowSeconds() - time >= n; }
    static bool IsMinutesElapsedSince(int time, int n) { return NowSeconds() - time >= 60 * n; }
    // Counts full spans of 86400 seconds, not calendar days.
    static bool IsDaysElapsedSince(int time, int n) { return NowSeconds() - time >= 86400 * n; }
    static bool IsSecondsElapsedSince(std::string_view key, int n);
    static bool IsMinutesElapsedSince(std::string_view key, int n);
    static bool IsHoursElapsedSince(std::string_view key, int n);
    static bool IsDaysElapsedSince(std::string_view key, int n);

    static int HoursLeft(int time) { return (time - NowSeconds()) / 3600; }
    // Takes off the whole hours first. With 3725 seconds to go, the three calls give 1 hour, 2
    // minutes and 5 seconds. Once the time has passed they turn zero or negative.
    static int MinutesLeft(int time) { return ((time - NowSeconds()) - HoursLeft(time) * 3600) / 60; }
    static int SecondsLeft(int time) {
        return (time - NowSeconds()) - MinutesLeft(time) * 60 - HoursLeft(time) * 3600;
    }
    // "07" for 7, "10" for 10.
    static std::string Decorate(int value);

    // Tests pin the clock; 0 returns to the real one.
    static void SetNowForTests(int64_t milliseconds);
};

}  // namespace vantor::framework
