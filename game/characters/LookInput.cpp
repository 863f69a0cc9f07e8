/*
 * Every path first swaps screen axes into pitch and yaw with Turn, then scales; only mouse and
 * stick go on through Inverted.
 */
#include "game/characters/LookInput.h"

#include "game/Scripts/Manager/SettingsManager.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Takes a value already turned, where y is yaw: that is why invert X flips y and invert Y flips x.
glm::vec2 Inverted(glm::vec2 look) {
    if (SettingsManager::GetInvertX())
        look.y = -look.y;
    if (SettingsManager::GetInvertY())
        look.x = -look.x;
    return look;
}

// Screen movement (x right, y down) to (pitch, yaw).
glm::vec2 Turn(glm::vec2 movement) {
    return {-movement.y, movement.x};
}

} // namespace

float LookInput::Sensitivity() {
    const float value = SettingsManager::GetSensitivity(kDefaultSensitivity);
    // Checked first because clamp would let a NaN through.
    if (!std::isfinite(value))
        return kDefaultSensitivity;
    return std::clamp(value, kMinSensitivity, kMaxSensitivity);
}

glm::vec2 LookInput::FromMouse(glm::vec2 pixels, float degreesPerPixel) {
    return Inverted(Turn(pixels) * degreesPerPixel * (Sensitivity() / kDefaultSensitivity));
}

glm::vec2 LookInput::FromTouch(glm::vec2 pixels) {
    // The setting itself is the degrees per pixel: at 0.25, 10 pixels to the right turn 2.5
    // degrees.
    return Turn(pixels) * Sensitivity();
}

glm::vec2 LookInput::FromStick(glm::vec2 stick, float seconds, float degreesPerSecond) {
    return Inverted(Turn(stick) * degreesPerSecond * seconds * (Sensitivity() / kDefaultSensitivity));
}

} // namespace game
