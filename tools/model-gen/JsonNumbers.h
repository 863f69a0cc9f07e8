#pragma once
// Numbers as the generated documents write them: rounded, so that a value reads the same on every
// run and the files stay short ("0.1", not "0.10000000149011612").

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace modelgen {

// To 1/10000 (metres: a tenth of a millimetre; seconds, speeds and the like alike).
double Metres(float value);
// To 1/1000 (colours, multipliers).
double Unit(float value);

nlohmann::json Vec(glm::vec2 v);
nlohmann::json Vec(glm::vec3 v);
nlohmann::json Vec(glm::vec4 v);
// [x, y, z, w], to 1/100000.
nlohmann::json Quat(const glm::quat& q);

} // namespace modelgen
