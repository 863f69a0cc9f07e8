/*
 * Samples a track's keys at a given time: a shared search finds the two keys around it, and the
 * rotation and position samplers blend between them.
 */
#include "engine/render/AnimationClip.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {
// Index of the key at or before `time` and the blend towards the next one.
std::pair<std::size_t, float> Locate(const std::vector<AnimationKey>& keys, float time) {
    // The keys must not be empty; both samplers check that first.
    if (time <= keys.front().time || keys.size() == 1)
        return {0, 0.0f};
    if (time >= keys.back().time)
        return {keys.size() - 1, 0.0f};
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const AnimationKey& k) { return t < k.time; });
    // The tests above leave a time between the first and last key, so i + 1 exists. Keys at 1 s
    // and 3 s sampled at 1.5 s give index 0 and blend 0.25.
    const std::size_t i = static_cast<std::size_t>(it - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0.0f ? (time - keys[i].time) / span : 0.0f};
}
} // namespace

std::optional<glm::quat> AnimationClip::SampleRotation(const AnimationTrack& track, float time) {
    if (track.rotation.empty())
        return std::nullopt;
    const auto [i, f] = Locate(track.rotation, time);
    const glm::quat a = Transform::EulerToQuat(track.rotation[i].value);
    if (f <= 0.0f)
        return a;
    // Blending quaternions takes the shorter way: keys of 350 and 10 degrees about one axis pass
    // through 0, not 180.
    return glm::slerp(a, Transform::EulerToQuat(track.rotation[i + 1].value), f);
}

std::optional<glm::vec3> AnimationClip::SamplePosition(const AnimationTrack& track, float time) {
    if (track.position.empty())
        return std::nullopt;
    const auto [i, f] = Locate(track.position, time);
    if (f <= 0.0f)
        return track.position[i].value;
    return glm::mix(track.position[i].value, track.position[i + 1].value, f);
}

} // namespace engine
