/*
 * Samples keyframed curves with cubic Hermite blending. Both factories go through the constructor,
 * which filters and sorts the keys; Evaluate relies on that order for its end checks and binary
 * search.
 */
#include "game/data/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace game {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Must precede the sort, since a NaN time breaks its ordering. Tangents may stay infinite.
    keys.erase(
        std::remove_if(keys.begin(), keys.end(),
                       [](const Keyframe& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); }),
        keys.end());
    // Stable, so of interior keys sharing a time, the last given supplies the value there.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Avoids dividing by zero; valueEnd is dropped.
    if (timeStart == timeEnd)
        return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({{0.0f, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    // NaN would pass both end checks and make upper_bound return end().
    if (std::isnan(time) || time <= keys_.front().time)
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // The first key after `time`; there is one before it since time > front.time.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    const float dt = k1.time - k0.time;
    if (!(dt > 0.0f))
        return k1.value;
    // Must precede the blend, where infinity times a zero weight gives NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent))
        return k0.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // dt rescales slopes to s. Linear(0, 10, 2, 20) at 1: 5 + 1.25 + 10 - 1.25 = 15.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

} // namespace game
