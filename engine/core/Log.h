#pragma once
// The project's log: one line per event on standard error,
//   "HH:MM:SS.mmm LEVEL channel: message"
// Lines below the threshold (default: warning) are dropped before any formatting happens.

#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Off = 5 };

// Current threshold; messages below it are not formatted or written.
Level Threshold();
void SetThreshold(Level level);
// Parses "trace", "debug", "info", "warning", "error", "off"; returns false for anything else.
bool ParseLevel(std::string_view text, Level& out);
// What a program says when --log-level names no level: "--log-level: unknown level 'LOUD' (use trace,
// debug, info, warning, error or off)", without a line end.
std::string UnknownLevelMessage(std::string_view given);

inline bool Enabled(Level level) {
    return level >= Threshold();
}

// Replaces where finished lines go (standard error by default); an empty function restores it.
// Tests use this to capture lines.
using Sink = std::function<void(Level, std::string_view channel, std::string_view line)>;
void SetSink(Sink sink);

void Write(Level level, std::string_view channel, std::string_view message);

template <typename... Args>
void Trace(std::string_view channel, fmt::format_string<Args...> format, Args&&... args) {
    if (Enabled(Level::Trace))
        Write(Level::Trace, channel, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Debug(std::string_view channel, fmt::format_string<Args...> format, Args&&... args) {
    if (Enabled(Level::Debug))
        Write(Level::Debug, channel, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(std::string_view channel, fmt::format_string<Args...> format, Args&&... args) {
    if (Enabled(Level::Info))
        Write(Level::Info, channel, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(std::string_view channel, fmt::format_string<Args...> format, Args&&... args) {
    if (Enabled(Level::Warning))
        Write(Level::Warning, channel, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(std::string_view channel, fmt::format_string<Args...> format, Args&&... args) {
    if (Enabled(Level::Error))
        Write(Level::Error, channel, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace engine::log
