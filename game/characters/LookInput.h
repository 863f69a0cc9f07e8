#pragma once
// Turns what the player's hand did into the view's turn (degrees of pitch and yaw, added to the
// character's RotationInput: x pitch, up positive; y yaw, right positive), the one place where
// the sensitivity and the invert settings apply:
//
//   - the sensitivity setting (default 0.25) scales mouse, pad and touch looking; at the default
//     the mouse turns `degreesPerPixel` a pixel, a finger 0.25 degrees a pixel;
//   - invert X and invert Y apply to the mouse and the pad only, never to touch.
// Pixels are window pixels (y down); the pad's stick reads -1 to 1 (y down).

#include <glm/vec2.hpp>

namespace game {

class LookInput {
public:
    static constexpr float kDefaultSensitivity = 0.25f;
    // A stored sensitivity is kept within these (a broken store must not spin or freeze the view).
    static constexpr float kMinSensitivity = 0.01f;
    static constexpr float kMaxSensitivity = 5.0f;

    // The sensitivity setting, checked.
    static float Sensitivity();
    static glm::vec2 FromMouse(glm::vec2 pixels, float degreesPerPixel);
    static glm::vec2 FromTouch(glm::vec2 pixels);
    // A stick held for `seconds`; full tilt turns `degreesPerSecond` at the default sensitivity.
    static glm::vec2 FromStick(glm::vec2 stick, float seconds, float degreesPerSecond);
};

} // namespace game
