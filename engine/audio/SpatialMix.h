#pragma once
// The mix of a source heard by a listener: distance attenuation by the roll-off mode and stereo
// panning by the direction of the source in the listener's frame (+X right), blended with the
// unplaced (2D) sound by spatialBlend. Panning keeps the centre at full gain on both sides and
// moves power from one side to the other (a source straight to the right is silent on the left).

#include "engine/audio/AudioSpatialSettings.h"
#include "engine/audio/AudioVoice.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class SpatialMix {
public:
    // Volume factor (0..1) at that distance.
    static float Attenuation(const AudioSpatialSettings& settings, float distance);
    // -1 fully left .. +1 fully right.
    static float Pan(const ListenerPose& listener, const glm::vec3& source);
    // Left and right gains for a pan.
    static VoiceMix Panned(float volume, float pan);
    // The whole mix of a source of `volume` at `source`.
    static VoiceMix Compute(const AudioSpatialSettings& settings, float volume, const ListenerPose& listener,
                            const glm::vec3& source);
};

} // namespace engine
