/*
 * Converts between moments, counted as milliseconds since the Unix epoch in UTC, and calendar
 * readings. The moment comes from the system clock or a frozen value, and the offset from a
 * replaceable rule or the system's time zone; both overrides are shared by the whole process.
 * Reading adds the offset and splits the sum into date and time, while FromLocal searches for the
 * moment that gives a wanted reading.
 */
#include "engine/platform/WallClock.h"

#include <algorithm>
#include <ctime>
#include <optional>

namespace engine {

namespace {

std::optional<std::int64_t> g_frozenAt;
WallClock::UtcOffsetRule g_offsetRule;

std::int32_t SystemOffsetSeconds(std::int64_t unixMs) {
    const std::time_t seconds =
        static_cast<std::time_t>(unixMs >= 0 ? unixMs / 1000 : -((-unixMs + 999) / 1000));
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr)
        return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

// Division rounding down, for b other than 0. C++ rounds toward zero, so a nonzero remainder with
// differing signs needs one less.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

// Days since 1 January 1970, negative before it. The month must be 1 to 12; a day past the month's
// end carries over, so 30 February 2023 counts as 2 March.
std::int64_t LocalDateTime::DayNumber() const {
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    return sys_days(date).time_since_epoch().count();
}

std::int64_t LocalDateTime::MillisecondsOfDay() const {
    return ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
}

std::int64_t WallClock::Now() {
    if (g_frozenAt)
        return *g_frozenAt;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t WallClock::UtcOffsetSeconds(std::int64_t unixMs) {
    return g_offsetRule ? g_offsetRule(unixMs) : SystemOffsetSeconds(unixMs);
}

LocalDateTime WallClock::ToLocal(std::int64_t unixMs) {
    return Reading(unixMs, UtcOffsetSeconds(unixMs));
}

LocalDateTime WallClock::ToUniversal(std::int64_t unixMs) {
    return Reading(unixMs, 0);
}

LocalDateTime WallClock::Reading(std::int64_t unixMs, std::int32_t offsetSeconds) {
    using namespace std::chrono;
    LocalDateTime out;
    out.utcOffsetSeconds = offsetSeconds;
    const std::int64_t localMs = unixMs + static_cast<std::int64_t>(out.utcOffsetSeconds) * 1000;
    // Rounding down keeps msOfDay within 0 to 86,399,999: a localMs of -1 gives day -1 and
    // 23:59:59.999 on 31 December 1969.
    const std::int64_t days = FloorDiv(localMs, 86'400'000);
    const std::int64_t msOfDay = localMs - days * 86'400'000;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    out.year = static_cast<int>(date.year());
    out.month = static_cast<int>(static_cast<unsigned>(date.month()));
    out.day = static_cast<int>(static_cast<unsigned>(date.day()));
    out.hour = static_cast<int>(msOfDay / 3'600'000);
    out.minute = static_cast<int>(msOfDay / 60'000 % 60);
    out.second = static_cast<int>(msOfDay / 1000 % 60);
    out.millisecond = static_cast<int>(msOfDay % 1000);
    return out;
}

std::int64_t WallClock::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    LocalDateTime local;
    local.year = year;
    local.month = month;
    local.day = day;
    const std::int64_t localMs = local.DayNumber() * 86'400'000 +
                                 ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000;
    // Try the offsets valid around the reading; the earlier moment that reads back right wins.
    const std::int64_t guessA =
        localMs - static_cast<std::int64_t>(UtcOffsetSeconds(localMs - 86'400'000)) * 1000;
    const std::int64_t guessB =
        localMs - static_cast<std::int64_t>(UtcOffsetSeconds(localMs + 86'400'000)) * 1000;
    std::optional<std::int64_t> best;
    for (std::int64_t guess : {guessA, guessB}) {
        const std::int64_t back = guess + static_cast<std::int64_t>(UtcOffsetSeconds(guess)) * 1000;
        // When clocks go back from +2 h to +1 h at 01:00 UTC, 02:30 occurs twice: 00:30 and 01:30
        // UTC both read back right, and 00:30 wins.
        if (back == localMs && (!best || guess < *best))
            best = guess;
    }
    // A reading skipped when clocks go forward matches neither guess. With +1 h changing to +2 h
    // at 01:00 UTC, 02:30 gives guesses 01:30 and 00:30 UTC; the result is 00:30, which reads as
    // 01:30 local.
    return best ? *best : std::min(guessA, guessB);
}

void WallClock::Freeze(std::int64_t unixMs) {
    g_frozenAt = unixMs;
}

// Starts from Now, so on a running clock this also freezes it, at the current time plus the step.
void WallClock::Advance(std::chrono::milliseconds by) {
    g_frozenAt = Now() + by.count();
}

void WallClock::UseSystemClock() {
    g_frozenAt.reset();
}

void WallClock::SetFixedUtcOffset(std::chrono::seconds offset) {
    const auto seconds = static_cast<std::int32_t>(offset.count());
    g_offsetRule = [seconds](std::int64_t) { return seconds; };
}

// An empty rule brings back the system's time zone, because UtcOffsetSeconds tests for one on each
// call.
void WallClock::SetUtcOffsetRule(UtcOffsetRule rule) {
    g_offsetRule = std::move(rule);
}

void WallClock::UseSystemTimeZone() {
    g_offsetRule = nullptr;
}

void WallClock::Reset() {
    UseSystemClock();
    UseSystemTimeZone();
}

bool WallClock::IsFrozen() {
    return g_frozenAt.has_value();
}

} // namespace engine
