#pragma once
// Short haptic pulses: the player's own attacks (VibratePop) and damage taken (VibratePeek).
// On the desktop the vibrator is a rumble-capable gamepad; without one (or headless) every
// operation does nothing and HasVibrator() is false. Main thread only.

#include "engine/platform/VibrationService.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

namespace game {

class Vibration {
public:
    static void VibratePop();  // 15 ms
    static void VibratePeek(); // 25 ms
    static void VibrateNope(); // 0, 5, 5, 5 ms (wait, on, off, on), once
    static void Vibrate(std::int64_t milliseconds);
    // repeat: index to loop back to, -1 for none. Patterns advance every frame of the running engine.
    static void Vibrate(std::span<const std::int64_t> pattern, int repeat);
    static void Vibrate(std::initializer_list<std::int64_t> pattern, int repeat) {
        Vibrate(std::span<const std::int64_t>(pattern.begin(), pattern.size()), repeat);
    }
    static void Cancel();
    static bool HasVibrator();

    // The service, obtained on first use (the SDL gamepad one unless replaced).
    static engine::VibrationService& Service();
    // Replaces the service (tests; a null one means no vibrator).
    static void UseService(std::unique_ptr<engine::VibrationService> service);
};

} // namespace game
