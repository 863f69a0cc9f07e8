/*
 * Redirects the engine log into two parallel vectors, one of message texts and one of levels, from
 * construction to destruction. The constructor remembers the current threshold before changing it,
 * and the destructor puts it back. The sink itself is cleared and not restored, so only one
 * capture should be active at a time.
 */
#pragma once
// Collects the lines written to the engine log while it lives ("channel: message" parts only).

#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace utiltest {

class LogCapture {
public:
    explicit LogCapture(engine::log::Level threshold = engine::log::Level::Warning)
        : previous_(engine::log::Threshold()) {
        engine::log::SetThreshold(threshold);
        engine::log::SetSink([this](engine::log::Level level, std::string_view, std::string_view line) {
            // "HH:MM:SS.mmm LEVEL channel: message" -> "message"
            std::string text(line);
            const std::size_t colon = text.find(": ");
            // The colons in the time are followed by digits, so the first colon with a space ends
            // the channel. Later ones stay: "app: Bot: hi" gives "Bot: hi". A line without a
            // separator is kept whole.
            lines.push_back(colon == std::string::npos ? text : text.substr(colon + 2));
            levels.push_back(level);
        });
    }
    ~LogCapture() {
        engine::log::SetSink({});
        engine::log::SetThreshold(previous_);
    }
    // The sink refers to this object by address, so a copy would not receive lines, and its
    // destructor would cut off the original.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::size_t CountContaining(std::string_view part) const {
        std::size_t n = 0;
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos)
                ++n;
        return n;
    }

    std::vector<std::string> lines;
    std::vector<engine::log::Level> levels;

private:
    engine::log::Level previous_;
};

} // namespace utiltest
