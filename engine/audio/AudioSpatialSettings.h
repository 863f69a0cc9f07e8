#pragma once
// How a source's loudness and side depend on where it is heard from.

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

enum class AudioRolloffMode {
    Logarithmic = 0, // full volume up to minDistance, then minDistance / distance; constant past maxDistance
    Linear = 1,      // full volume up to minDistance, falling in a straight line to silence at maxDistance
    Custom = 2,      // customRolloffCurve over distance / maxDistance (logarithmic while it is empty)
};

struct AudioSpatialSettings {
    float spatialBlend = 0.0f; // 0: heard the same everywhere (2D); 1: fully placed in the world (3D)
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float dopplerLevel = 1.0f; // carried for templates; the mixer plays no pitch shift
    // Points (distance / maxDistance, volume factor), rising in x; straight lines between them,
    // the end values beyond them.
    std::vector<glm::vec2> customRolloffCurve;

    bool operator==(const AudioSpatialSettings&) const = default;
};

} // namespace engine
