#pragma once
// Pointers: touch fingers, and the mouse while one of its buttons is held (so the interface and the
// touch controls treat a mouse drag exactly like a one-finger drag).
//
// Positions are window pixels, origin at the top-left corner, y growing downwards.
// Fingers get the smallest free id from 0 up when they touch down and keep it until they lift;
// the mouse is always kMousePointerId.

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

using PointerId = std::int32_t;
inline constexpr PointerId kMousePointerId = -1;

// Down, Moved and Up are what events report. A pointer's phase for the frame is Down when it
// touched down this frame (even if it also moved), Up when it lifted this frame, else Moved or
// Stationary.
enum class PointerPhase : std::uint8_t { Down, Moved, Stationary, Up };

struct PointerEvent {
    PointerId id = 0;
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // movement since the pointer's previous event
};

struct Pointer {
    PointerId id = 0;
    PointerPhase phase = PointerPhase::Stationary;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // movement during this frame
    glm::vec2 startPosition{0.0f};
    bool IsMouse() const { return id == kMousePointerId; }
};

} // namespace engine
