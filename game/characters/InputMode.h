#pragma once
// Which kind of input the player is using now: the touch screen, the mouse and keyboard, or a
// gamepad. The HUD shows its touch controls only while the player plays by touch:
//
//   touchControls->SetActive(InputMode::TouchControlsShown());
//
// Before any input it is touch on a device with a touch screen, else the mouse and keyboard. A
// finger switches to touch; a key (not while text is typed into a field: a phone's screen keyboard
// sends keys too), a mouse button, the wheel or mouse motion to the mouse and keyboard; a pad button, a stick
// or a trigger past a small dead zone to the pad. It reads the current frame's input by itself the first time
// it is asked in a frame (the local player's controls ask every frame), so every caller in a frame sees the
// same answer. Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class InputState;
}

namespace game {

enum class InputKind : std::uint8_t { Touch, MouseKeyboard, Gamepad };

std::string_view InputKindName(InputKind kind);

class InputMode {
public:
    // Sticks and triggers under this do not count as the pad being used (they rest a little off 0).
    static constexpr float kPadDeadZone = 0.25f;
    // Mouse motion under this many pixels in a frame does not count (a desk being bumped).
    static constexpr float kMouseMotionPixels = 2.0f;

    // The kind seen last (this frame's input included).
    static InputKind Last();
    // The touch controls are to be shown: the player plays by touch.
    static bool TouchControlsShown() { return Last() == InputKind::Touch; }

    // Reads the current frame's input, once per frame (further calls in the frame do nothing).
    static void Refresh();
    // Folds one frame's input in: the kind of the frame's input, if any (tests, drivers).
    static std::optional<InputKind> Observe(const engine::InputState& state);
    // Sets the kind by hand (a HUD preview, tests).
    static void Set(InputKind kind);
    // Forgets what was seen: back to the device's default.
    static void Reset();
    // Whether the device has a touch screen (the default kind); taken from the input source
    // unless set here (tests, a build for phones).
    static void SetTouchScreen(std::optional<bool> present);
    static bool HasTouchScreen();
};

} // namespace game
