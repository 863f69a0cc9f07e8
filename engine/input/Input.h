#pragma once
// The game scripts' view of input: the current InputSubsystem's state for this frame.
//   if (Input::GetKeyDown(kBackKey)) OpenPauseMenu();
//   for (const Pointer& touch : Input::Touches()) ...
// With no InputSubsystem running everything reads as idle.

#include "engine/input/InputState.h"

#include <span>

namespace engine {

class Input {
public:
    static const InputState& State();

    static bool GetKey(Key key) { return State().GetKey(key); }
    static bool GetKeyDown(Key key) { return State().GetKeyDown(key); }
    static bool GetKeyUp(Key key) { return State().GetKeyUp(key); }
    static bool GetMouseButton(MouseButton button) { return State().GetMouseButton(button); }
    static bool GetMouseButtonDown(MouseButton button) { return State().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(MouseButton button) { return State().GetMouseButtonUp(button); }
    static glm::vec2 MousePosition() { return State().MousePosition(); }
    static glm::vec2 MouseDelta() { return State().MouseDelta(); }
    static glm::vec2 MouseWheel() { return State().MouseWheel(); }
    static bool GetGamepadButton(GamepadButton button) { return State().GetGamepadButton(button); }
    static bool GetGamepadButtonDown(GamepadButton button) { return State().GetGamepadButtonDown(button); }
    static float GetGamepadAxis(GamepadAxis axis) { return State().GetGamepadAxis(axis); }
    // Fingers, and the mouse while a button is held.
    static std::span<const Pointer> Touches() { return State().Pointers(); }
    static std::size_t TouchCount() { return State().Pointers().size(); }
    static const std::string& TextTyped() { return State().Text(); }
};

} // namespace engine
