#pragma once
// One sound playing on a mixer channel, as the backends hand it out. A channel is reused once its
// sound ends; the serial tells the sound that played there before from the one playing now, so a
// stale VoiceId never stops or re-mixes someone else's sound.

#include <cstdint>

namespace engine {

struct VoiceId {
    int channel = -1;
    std::uint32_t serial = 0;

    bool Valid() const { return channel >= 0; }
    bool operator==(const VoiceId&) const = default;
};

// How loud a voice is: volume (0..1, the source's volume times its distance attenuation) and the
// stereo gains (0..1 each; 1/1 is centred and unchanged).
struct VoiceMix {
    float volume = 1.0f;
    float left = 1.0f;
    float right = 1.0f;

    bool operator==(const VoiceMix&) const = default;
};

} // namespace engine
