#pragma once
// One event from an input source, already in the engine's terms (keys, window pixels).
// Sources produce them; InputState folds them into the frame's state.

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/input/MouseButton.h"
#include "engine/input/Pointer.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <variant>

namespace engine {

struct KeyEvent {
    Key key = Key::None;
    bool down = true;
    bool repeat = false; // an automatic repeat of a held key
};

struct MouseButtonEvent {
    MouseButton button = MouseButton::Left;
    bool down = true;
    glm::vec2 position{0.0f};
};

struct MouseMotionEvent {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // relative motion, also reported while the cursor is captured
};

struct MouseWheelEvent {
    glm::vec2 scroll{0.0f}; // y > 0: away from the player
};

// A finger, named by its device and the device's own finger number.
struct TouchEvent {
    std::int64_t device = 0;
    std::int64_t finger = 0;
    PointerPhase phase = PointerPhase::Down; // Down, Moved or Up
    glm::vec2 position{0.0f};
};

struct TextEvent {
    std::string text; // UTF-8
};

struct QuitEvent {};

struct WindowResizeEvent {
    glm::ivec2 size{0};
};

struct FocusEvent {
    bool focused = true;
};

struct GamepadButtonEvent {
    GamepadButton button = GamepadButton::South;
    bool down = true;
};

struct GamepadAxisEvent {
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0.0f; // -1 to 1 for sticks, 0 to 1 for triggers
};

// A gamepad was plugged in or pulled out; `connected` is how many remain.
struct GamepadConnectionEvent {
    int connected = 0;
};

using InputEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMotionEvent, MouseWheelEvent, TouchEvent,
                                TextEvent, QuitEvent, WindowResizeEvent, FocusEvent, GamepadButtonEvent,
                                GamepadAxisEvent, GamepadConnectionEvent>;

} // namespace engine
