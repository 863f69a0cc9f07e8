#pragma once
// Something that can rumble: a gamepad's motors, or a test's fake.

#include <cstdint>

namespace engine {

class RumbleDevice {
public:
    virtual ~RumbleDevice();
    // Whether a rumble-capable device is there right now (gamepads come and go).
    virtual bool CanRumble() = 0;
    // Rumbles at full strength for the given time, replacing any rumble in progress.
    virtual void Rumble(std::uint32_t milliseconds) = 0;
    virtual void Stop() = 0;
};

} // namespace engine
