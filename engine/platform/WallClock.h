#pragma once
// The device's calendar clock: the current moment as Unix milliseconds (universal time) and the
// local time zone that turns a moment into a local date and time of day.
//
// By default both come from the system (the real-time clock and the zone the C library reports,
// daylight saving included). Tests and tools can take over either part, process-wide:
//
//   engine::WallClock::Freeze(1700000000000);           // the clock stands at this moment
//   engine::WallClock::Advance(std::chrono::minutes(5)); // and moves only when told (back too)
//   engine::WallClock::SetFixedUtcOffset(std::chrono::hours(3));
//   engine::WallClock::SetUtcOffsetRule([](std::int64_t unixMs) { ... }); // e.g. a summer-time change
//   engine::WallClock::Reset();                          // system clock and zone again
//
// Main thread only, like everything that reads it.

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

// A moment seen on the local wall clock.
struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    std::int32_t utcOffsetSeconds = 0; // local minus universal time at that moment

    // Days since 1970-01-01 of the local date: equal for the same date, larger for a later one.
    std::int64_t DayNumber() const;
    // Milliseconds since local midnight.
    std::int64_t MillisecondsOfDay() const;
};

class WallClock {
public:
    // Local offset from universal time, in seconds, at a moment given as Unix milliseconds.
    using UtcOffsetRule = std::function<std::int32_t(std::int64_t unixMs)>;

    // The current moment, milliseconds since 1970-01-01T00:00:00 UTC.
    static std::int64_t Now();
    static std::int32_t UtcOffsetSeconds(std::int64_t unixMs);
    static LocalDateTime ToLocal(std::int64_t unixMs);
    static LocalDateTime LocalNow() { return ToLocal(Now()); }
    // The same moment read in universal time (offset 0).
    static LocalDateTime ToUniversal(std::int64_t unixMs);
    // The moment of a local date and time (the offset valid at the result is used; in a gap or
    // an overlap of a clock change the earlier reading wins).
    static std::int64_t FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Test and tool controls.
    static void Freeze(std::int64_t unixMs);
    static void Advance(std::chrono::milliseconds by); // freezes at Now() first when running
    static void UseSystemClock();
    static void SetFixedUtcOffset(std::chrono::seconds offset);
    static void SetUtcOffsetRule(UtcOffsetRule rule); // an empty rule means the system zone
    static void UseSystemTimeZone();
    static void Reset(); // system clock and system zone
    static bool IsFrozen();

private:
    static LocalDateTime Reading(std::int64_t unixMs, std::int32_t offsetSeconds);
};

} // namespace engine
