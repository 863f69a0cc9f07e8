#pragma once
// Gamepad rumble through SDL: the first connected game controller that has rumble motors.
// Needs SDL's game controller subsystem to be initialised by the app; without it (headless runs)
// there is never a device and every call does nothing. Main thread only, like SDL's joystick API.

#include "engine/platform/RumbleDevice.h"

struct _SDL_GameController;

namespace engine {

class SdlRumbleDevice : public RumbleDevice {
public:
    SdlRumbleDevice() = default;
    ~SdlRumbleDevice() override;
    SdlRumbleDevice(const SdlRumbleDevice&) = delete;
    SdlRumbleDevice& operator=(const SdlRumbleDevice&) = delete;

    bool CanRumble() override;
    void Rumble(std::uint32_t milliseconds) override;
    void Stop() override;

private:
    // The open controller if it is still attached and can rumble; looks for one otherwise.
    _SDL_GameController* Controller();
    void Close();

    _SDL_GameController* controller_ = nullptr;
};

} // namespace engine
