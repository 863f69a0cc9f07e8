/*
 * Works out a voice's volume and stereo gains from the source's settings and the two positions.
 * Compute takes loudness from Attenuation and side from Pan, scales both by spatialBlend and lets
 * Panned produce the gains. No state is kept, so equal input gives equal mixes.
 */
#include "engine/audio/SpatialMix.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {

namespace {
// The curve must not be empty; Attenuation checks this before calling.
float CurveAt(const std::vector<glm::vec2>& curve, float x) {
    if (x <= curve.front().x)
        return curve.front().y;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const glm::vec2 a = curve[i - 1];
        const glm::vec2 b = curve[i];
        // Between (0, 1) and (1, 0), x = 0.25 gives 0.75. Points sharing an x would divide by
        // zero, so the later one's value is used.
        if (x <= b.x)
            return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
    }
    return curve.back().y;
}
} // namespace

float SpatialMix::Attenuation(const AudioSpatialSettings& settings, float distance) {
    if (settings.rolloffMode == AudioRolloffMode::Custom && !settings.customRolloffCurve.empty()) {
        const float maxDistance = std::max(settings.maxDistance, 1e-4f);
        const float x = std::max(distance, 0.0f) / maxDistance;
        return std::clamp(CurveAt(settings.customRolloffCurve, x), 0.0f, 1.0f);
    }
    const float minDistance = std::max(settings.minDistance, 1e-4f);
    const float maxDistance = std::max(settings.maxDistance, minDistance);
    if (!(distance > minDistance))
        return 1.0f;
    const float d = std::min(distance, maxDistance);
    if (settings.rolloffMode == AudioRolloffMode::Linear) {
        if (maxDistance <= minDistance)
            return 0.0f;
        return std::clamp((maxDistance - d) / (maxDistance - minDistance), 0.0f, 1.0f);
    }
    // With minDistance 1 and maxDistance 500, distance 4 gives 0.25, and anything past 500 stays
    // at 0.002.
    return std::clamp(minDistance / d, 0.0f, 1.0f);
}

float SpatialMix::Pan(const ListenerPose& listener, const glm::vec3& source) {
    // The inverse rotation expresses the offset in the listener's own axes, where positive x pans
    // right.
    const glm::vec3 local = glm::inverse(listener.rotation) * (source - listener.position);
    const float length = glm::length(local);
    if (!(length > 1e-4f))
        return 0.0f;
    return std::clamp(local.x / length, -1.0f, 1.0f);
}

VoiceMix SpatialMix::Panned(float volume, float pan) {
    // Pan -1..1 maps to 0..pi/2. At the centre both gains are 0.707 * 1.414 = 1; at pan 0.5 the
    // left falls to about 0.54 while the right is clamped to 1.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
    const float boost = std::numbers::sqrt2_v<float>;
    VoiceMix mix;
    mix.volume = std::clamp(volume, 0.0f, 1.0f);
    // Rounding leaves the full side a hair under 1; the mixer then skips panning only at exactly 1.
    auto side = [](float gain) { return gain > 0.9999f ? 1.0f : std::clamp(gain, 0.0f, 1.0f); };
    mix.left = side(boost * std::cos(angle));
    mix.right = side(boost * std::sin(angle));
    return mix;
}

VoiceMix SpatialMix::Compute(const AudioSpatialSettings& settings, float volume, const ListenerPose& listener,
                             const glm::vec3& source) {
    const float blend = std::clamp(settings.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f)
        return Panned(volume, 0.0f);
    const float distance = glm::length(source - listener.position);
    // Blends from full volume towards the attenuated one: attenuation 0.2 at blend 0.5 gives 0.6.
    const float gain = 1.0f + (Attenuation(settings, distance) - 1.0f) * blend;
    return Panned(volume * gain, Pan(listener, source) * blend);
}

} // namespace engine
