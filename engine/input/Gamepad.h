#pragma once
// Gamepad buttons and axes, named by position (South is the bottom face button: A on most pads).
// All connected gamepads act as one.

#include <cstddef>
#include <cstdint>

namespace engine {

enum class GamepadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// Sticks read -1 to 1 (y > 0 is down, as SDL reports it); triggers 0 to 1. No dead zone is applied.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);
inline constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

} // namespace engine
