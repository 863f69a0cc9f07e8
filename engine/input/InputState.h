#pragma once
// What the player is doing this frame, built from a frame's events:
//   BeginFrame();  for each event: Apply(event);  then read.
//
// - Keys and mouse buttons: held, pressed this frame, released this frame. A tap that goes down
//   and up within one frame reads as both pressed and released (and not held).
// - The mouse: position, the frame's summed motion (for looking around) and wheel.
// - Pointers (fingers, and the mouse while a button is held): this frame's events in order, and the
//   list of pointers that are down or lifted this frame, with position, frame delta and start.
// - Gamepads: buttons as keys, axes as their latest value; all pads act as one.
// - Typed text (UTF-8, invalid bytes and control characters dropped), quit requests, window size and
//   focus. Losing focus lifts every key, button and pointer, so nothing stays stuck down.
// Events with out-of-range keys or buttons or non-finite coordinates are ignored.

#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/MouseButton.h"
#include "engine/input/Pointer.h"

#include <array>
#include <bitset>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class InputState {
public:
    static constexpr std::size_t kMaxPointers = 20;       // fingers beyond this are ignored
    static constexpr std::size_t kMaxTextPerFrame = 4096; // bytes of typed text kept per frame

    void BeginFrame();
    void Apply(const InputEvent& event);

    bool GetKey(Key key) const { return Test(keysHeld_, key); }
    bool GetKeyDown(Key key) const { return Test(keysPressed_, key); }
    bool GetKeyUp(Key key) const { return Test(keysReleased_, key); }
    // Pressed this frame, or repeated by the keyboard while held (text fields deleting, menus scrolling).
    bool GetKeyRepeat(Key key) const { return Test(keysRepeated_, key); }
    bool AnyKeyDown() const { return keysPressed_.any(); }

    bool GetMouseButton(MouseButton button) const { return Test(buttonsHeld_, button); }
    bool GetMouseButtonDown(MouseButton button) const { return Test(buttonsPressed_, button); }
    bool GetMouseButtonUp(MouseButton button) const { return Test(buttonsReleased_, button); }
    glm::vec2 MousePosition() const { return mousePosition_; }
    glm::vec2 MouseDelta() const { return mouseDelta_; }
    glm::vec2 MouseWheel() const { return wheel_; }

    bool GetGamepadButton(GamepadButton button) const { return Test(padHeld_, button); }
    bool GetGamepadButtonDown(GamepadButton button) const { return Test(padPressed_, button); }
    bool GetGamepadButtonUp(GamepadButton button) const { return Test(padReleased_, button); }
    float GetGamepadAxis(GamepadAxis axis) const;
    int GamepadsConnected() const { return gamepads_; }

    std::span<const PointerEvent> PointerEvents() const { return pointerEvents_; }
    std::span<const Pointer> Pointers() const { return pointers_; }
    const Pointer* FindPointer(PointerId id) const;

    const std::string& Text() const { return text_; }

    // Stays set until cleared, so a loop that looks late still sees it.
    bool QuitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }
    // The new size when the window changed size this frame.
    std::optional<glm::ivec2> WindowResized() const { return resized_; }
    glm::ivec2 WindowSize() const { return windowSize_; }
    bool HasFocus() const { return focused_; }

private:
    // A finger's pointer, remembered by the finger's own name.
    struct Finger {
        std::int64_t device;
        std::int64_t finger;
        PointerId id;
    };

    template <std::size_t N, typename E> static bool Test(const std::bitset<N>& bits, E value) {
        const auto index = static_cast<std::size_t>(value);
        return index < N && bits.test(index);
    }

    void OnKey(const KeyEvent& e);
    void OnMouseButton(const MouseButtonEvent& e);
    void OnMouseMotion(const MouseMotionEvent& e);
    void OnTouch(const TouchEvent& e);
    void OnText(const std::string& text);
    void OnFocus(bool focused);
    void OnGamepadButton(const GamepadButtonEvent& e);
    void OnGamepadAxis(const GamepadAxisEvent& e);

    Pointer* FindPointerMutable(PointerId id);
    PointerId FreePointerId() const;
    void PointerDown(PointerId id, glm::vec2 position);
    void PointerMoved(PointerId id, glm::vec2 position);
    void PointerUp(PointerId id, glm::vec2 position);

    std::bitset<kKeyCount> keysHeld_, keysPressed_, keysReleased_, keysRepeated_;
    std::bitset<kMouseButtonCount> buttonsHeld_, buttonsPressed_, buttonsReleased_;
    std::bitset<kGamepadButtonCount> padHeld_, padPressed_, padReleased_;
    std::array<float, kGamepadAxisCount> padAxes_{};
    int gamepads_ = 0;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 mouseDelta_{0.0f};
    glm::vec2 wheel_{0.0f};

    std::vector<PointerEvent> pointerEvents_;
    std::vector<Pointer> pointers_;
    std::vector<Finger> fingers_;

    std::string text_;
    bool quitRequested_ = false;
    std::optional<glm::ivec2> resized_;
    glm::ivec2 windowSize_{0};
    bool focused_ = true;
};

} // namespace engine
