#pragma once
// A moment in time as Unix milliseconds (universal time), the form the timers store. Its local
// date comes from engine::WallClock's zone. A moment of 0 counts as unset (the timers' caches).

#include "engine/platform/WallClock.h"
#include "game/Scripts/Manager/TimeSpan.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class TimeMoment {
public:
    constexpr TimeMoment() = default;
    constexpr explicit TimeMoment(std::int64_t unixMilliseconds) : ms_(unixMilliseconds) {}

    static TimeMoment Now() { return TimeMoment(engine::WallClock::Now()); }

    constexpr std::int64_t UnixMilliseconds() const { return ms_; }
    constexpr bool IsSet() const { return ms_ != 0; }

    engine::LocalDateTime Local() const { return engine::WallClock::ToLocal(ms_); }
    // Days since 1970-01-01 of the local calendar date.
    std::int64_t LocalDayNumber() const { return Local().DayNumber(); }

    // The stored form: decimal digits of the milliseconds, a minus sign only before 1970.
    std::string ToStored() const { return std::to_string(ms_); }
    // Nothing for anything but an optional minus and 1 to 19 digits that fit in 64 bits.
    static std::optional<TimeMoment> FromStored(std::string_view text);

    // "2025-01-31 10:00:00.000 +01:00" in local time, or with utc "2025-01-31 09:00:00.000Z".
    std::string ToDiagnosticText(bool utc = false) const;

    constexpr TimeMoment operator+(TimeSpan span) const { return TimeMoment(ms_ + span.TotalMilliseconds()); }
    constexpr TimeSpan operator-(TimeMoment other) const { return TimeSpan(ms_ - other.ms_); }
    constexpr auto operator<=>(const TimeMoment&) const = default;

private:
    std::int64_t ms_ = 0;
};

} // namespace game
