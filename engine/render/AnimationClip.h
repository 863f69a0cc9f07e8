#pragma once
// A keyframed motion of a hierarchy: rotation (and optionally position) keys per child path, plus
// named events at given times.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AnimationKey {
    float time = 0.0f;  // seconds
    glm::vec3 value{0}; // rotation keys: local Euler degrees; position keys: local position
};

struct AnimationTrack {
    std::string path; // below the animated object: "Hips/Spine/RightUpperArm"; "" = the object itself
    std::vector<AnimationKey> rotation; // sorted by time
    std::vector<AnimationKey> position; // sorted by time; empty = position untouched
};

struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // The track's pose at `time` (held before the first and after the last key); none without keys.
    static std::optional<glm::quat> SampleRotation(const AnimationTrack& track, float time);
    static std::optional<glm::vec3> SamplePosition(const AnimationTrack& track, float time);
    // The clip's length made safe to divide by.
    float SafeLength() const { return length > 1e-4f ? length : 1e-4f; }
};

} // namespace engine
