/*
 * Formats log events into timestamped lines and hands them to a replaceable sink, or to standard
 * error when none is set. The threshold is checked by the callers through Enabled, so Write itself
 * outputs whatever level it is given. The threshold is an atomic read without the lock, while one
 * mutex covers the sink and the output.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine::log {
namespace {

std::atomic<Level> g_threshold{Level::Warning};
// Guards g_sink and is held while a line goes out, so lines from several threads do not mix.
std::mutex g_mutex;
Sink g_sink;

const char* LevelName(Level level) {
    switch (level) {
    case Level::Trace:
        return "TRACE";
    case Level::Debug:
        return "DEBUG";
    case Level::Info:
        return "INFO ";
    case Level::Warning:
        return "WARN ";
    case Level::Error:
        return "ERROR";
    case Level::Off:
        break;
    }
    return "?    ";
}

} // namespace

Level Threshold() {
    return g_threshold.load(std::memory_order_relaxed);
}
void SetThreshold(Level level) {
    g_threshold.store(level, std::memory_order_relaxed);
}

bool ParseLevel(std::string_view text, Level& out) {
    static constexpr std::pair<std::string_view, Level> kNames[] = {
        {"trace", Level::Trace},  {"debug", Level::Debug}, {"info", Level::Info}, {"warning", Level::Warning},
        {"warn", Level::Warning}, {"error", Level::Error}, {"off", Level::Off}};
    // Matching is exact and case-sensitive, so "INFO" is refused; out is left untouched on
    // failure.
    for (const auto& [name, level] : kNames) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

std::string UnknownLevelMessage(std::string_view given) {
    return fmt::format("--log-level: unknown level '{}' (use trace, debug, info, warning, error or off)",
                       given);
}

void SetSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void Write(Level level, std::string_view channel, std::string_view message) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    // localtime_r fills a local buffer, where localtime would share a static one between threads.
    localtime_r(&seconds, &local);
    const std::string line = fmt::format("{:02}:{:02}:{:02}.{:03} {} {}: {}", local.tm_hour, local.tm_min,
                                         local.tm_sec, ms, LevelName(level), channel, message);
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        // Runs with the mutex held, so a sink must not log or call SetSink itself: that would lock
        // the mutex a second time.
        g_sink(level, channel, line);
        return;
    }
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
}

} // namespace engine::log
