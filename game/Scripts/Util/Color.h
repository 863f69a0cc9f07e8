#pragma once
// An RGBA colour with components in [0, 1], as the diagnostic log and the interface use it.

#include <string>

namespace game {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;

    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

    // "#RRGGBB": each component clamped to [0, 1], times 255, truncated toward zero.
    std::string ToHex() const;
};

} // namespace game
