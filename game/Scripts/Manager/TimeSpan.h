/*
 * Holds one signed 64-bit count of milliseconds and derives everything else from it. The Total
 * functions express the whole span in one unit as a double, while Days, Hours, Minutes and Seconds
 * cut out a single part with integer division. Operators return new spans and use plain 64-bit
 * arithmetic, so callers must stay within that range.
 */
#pragma once
// A signed duration at millisecond resolution (the resolution of the stored moments), with the
// day, hour, minute and second parts the timers' displays show: 1 day 2:03:04 has Days() 1,
// Hours() 2. Parts of a negative span are negative (-0:01:00 has Minutes() -1).

#include <compare>
#include <cstdint>

namespace game {

class TimeSpan {
public:
    static constexpr std::int64_t kMillisecondsPerSecond = 1000;
    static constexpr std::int64_t kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
    static constexpr std::int64_t kMillisecondsPerHour = 60 * kMillisecondsPerMinute;
    static constexpr std::int64_t kMillisecondsPerDay = 24 * kMillisecondsPerHour;

    constexpr TimeSpan() = default;
    // Explicit, so a bare number such as a count of seconds cannot silently become a span of
    // milliseconds.
    constexpr explicit TimeSpan(std::int64_t milliseconds) : ms_(milliseconds) {}
    // The parts may exceed their usual range or be negative: (0, 90, 0) equals (1, 30, 0). The sum
    // is 64-bit, as 8760 hours already make 31,536,000,000 ms.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ms_(static_cast<std::int64_t>(hours) * kMillisecondsPerHour +
              static_cast<std::int64_t>(minutes) * kMillisecondsPerMinute +
              static_cast<std::int64_t>(seconds) * kMillisecondsPerSecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan FromHours(std::int64_t h) { return TimeSpan(h * kMillisecondsPerHour); }
    static constexpr TimeSpan FromMinutes(std::int64_t m) { return TimeSpan(m * kMillisecondsPerMinute); }
    static constexpr TimeSpan FromSeconds(std::int64_t s) { return TimeSpan(s * kMillisecondsPerSecond); }

    constexpr std::int64_t TotalMilliseconds() const { return ms_; }
    // The cast comes before the division to keep the fraction: 1500 ms gives 1.5, not 1.
    constexpr double TotalSeconds() const { return static_cast<double>(ms_) / kMillisecondsPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ms_) / kMillisecondsPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ms_) / kMillisecondsPerHour; }

    constexpr int Days() const { return static_cast<int>(ms_ / kMillisecondsPerDay); }
    // 26 hours give 2 here and 1 in Days(). Division truncates toward zero, so -90 seconds have
    // Minutes() -1 and Seconds() -30.
    constexpr int Hours() const { return static_cast<int>(ms_ / kMillisecondsPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ms_ / kMillisecondsPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ms_ / kMillisecondsPerSecond % 60); }

    constexpr TimeSpan operator-() const { return TimeSpan(-ms_); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ms_ + other.ms_); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ms_ - other.ms_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ms_ = 0;
};

} // namespace game
