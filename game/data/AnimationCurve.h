#pragma once
// A keyframed curve as a designer's curve editor gives it: keys of (time, value, inTangent, outTangent),
// cubic Hermite between two neighbouring keys (the left key's out-tangent and the right key's in-tangent,
// as slopes per unit of time), the first value held before the first key and the last after the last.
// A key whose out-tangent or the next key's in-tangent is infinite holds its value up to the next key
// (a step). No keys: 0 everywhere.

#include <vector>

namespace game {

class AnimationCurve {
public:
    struct Keyframe {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;
        float outTangent = 0.0f;
    };

    AnimationCurve() = default;
    // Keys are sorted by time here; keys with a time or value that is not finite are dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // The same value everywhere.
    static AnimationCurve Constant(float value);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

} // namespace game
