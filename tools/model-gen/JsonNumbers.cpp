/*
 * Puts floats, vectors and quaternions on a decimal grid before they become JSON; every conversion
 * ends in one rounding helper that differs only in its step count.
 */
#include "tools/model-gen/JsonNumbers.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace modelgen {

namespace {

double Rounded(float value, double steps) {
    // NaN and infinity have no JSON number, so they are written as 0.
    if (!std::isfinite(value))
        return 0.0;
    // Dividing in double keeps the text short: 0.1f times 10000 rounds to 1000, and 1000 / 10000
    // prints as 0.1.
    const double rounded = std::round(static_cast<double>(value) * steps) / steps;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0.0"
}

} // namespace

double Metres(float value) {
    return Rounded(value, 10000.0);
}

double Unit(float value) {
    return Rounded(value, 1000.0);
}

nlohmann::json Vec(glm::vec2 v) {
    return {Metres(v.x), Metres(v.y)};
}

nlohmann::json Vec(glm::vec3 v) {
    return {Metres(v.x), Metres(v.y), Metres(v.z)};
}

nlohmann::json Vec(glm::vec4 v) {
    return {Unit(v.x), Unit(v.y), Unit(v.z), Unit(v.w)};
}

nlohmann::json Quat(const glm::quat& q) {
    return {Rounded(q.x, 100000.0), Rounded(q.y, 100000.0), Rounded(q.z, 100000.0), Rounded(q.w, 100000.0)};
}

} // namespace modelgen
