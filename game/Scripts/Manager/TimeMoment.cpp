/*
 * Turns stored text into a moment, refusing anything malformed, and formats a moment for
 * diagnostics.
 */
#include "game/Scripts/Manager/TimeMoment.h"

#include <charconv>
#include <cstdlib>
#include <fmt/format.h>

namespace game {

std::optional<TimeMoment> TimeMoment::FromStored(std::string_view text) {
    const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
    // The largest 64-bit value has 19 digits, so longer text is refused before parsing.
    if (digits.empty() || digits.size() > 19)
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Nineteen digits can still overflow: 9999999999999999999 passes the length check and is
    // refused here through the error code.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return TimeMoment(value);
}

std::string TimeMoment::ToDiagnosticText(bool utc) const {
    const engine::LocalDateTime t = utc ? engine::WallClock::ToUniversal(ms_) : Local();
    std::string text = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", t.year, t.month, t.day,
                                   t.hour, t.minute, t.second, t.millisecond);
    if (utc)
        return text + "Z";
    const int offsetMinutes = t.utcOffsetSeconds / 60;
    // The sign is printed apart from the hours because -30 / 60 is 0, which would lose the minus
    // of an offset such as -00:30.
    return text + fmt::format(" {}{:02}:{:02}", offsetMinutes < 0 ? '-' : '+', std::abs(offsetMinutes) / 60,
                              std::abs(offsetMinutes) % 60);
}

} // namespace game
