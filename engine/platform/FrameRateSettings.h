#pragma once
// The platform's frame-rate settings, as the game sets them: a target frame rate and vertical
// synchronisation. The app binds them to what applies them (the realtime driver's frame cap, the
// window's swap interval); until something is bound the values are only kept.
//
//   engine::FrameRateSettings::BindTargetFrameRate([&](int fps) { driver.SetTargetFrameRate(fps); });
//   engine::FrameRateSettings::BindVSync([&](bool on) { window.SetVSync(on); });
//
// Main thread only.

#include <functional>
#include <optional>

namespace engine {

class FrameRateSettings {
public:
    // Frames per second; 0 or less: no cap.
    static void SetTargetFrameRate(int framesPerSecond);
    // None while the game has not asked for a rate (the platform default holds).
    static std::optional<int> TargetFrameRate();
    static void SetVSync(bool on);
    static std::optional<bool> VSync();

    // Receives every later change; a value set before the binding is handed over at once.
    // An empty function unbinds.
    static void BindTargetFrameRate(std::function<void(int)> apply);
    static void BindVSync(std::function<void(bool)> apply);

    // Forgets the values and the bindings.
    static void Reset();
};

} // namespace engine
