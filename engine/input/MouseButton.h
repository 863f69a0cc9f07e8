#pragma once
// Mouse buttons, numbered as game scripts expect: 0 left, 1 right, 2 middle.

#include <cstddef>
#include <cstdint>

namespace engine {

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2, Back = 3, Forward = 4, Count };

inline constexpr std::size_t kMouseButtonCount = static_cast<std::size_t>(MouseButton::Count);

constexpr bool IsValidMouseButton(MouseButton button) {
    return static_cast<std::size_t>(button) < kMouseButtonCount;
}

} // namespace engine
