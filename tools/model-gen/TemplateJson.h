#pragma once
// Pieces of template documents (the object-tree format of engine/core/ObjectTreeSerializer.h): an
// object, its transform, its components and children, and box-built models.

#include "tools/model-gen/BoxModel.h"

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace modelgen {

// A part of a model that must sit at an angle: a child object at `position`, turned by `euler`
// (Euler degrees, as the engine reads them), drawing its own boxes.
struct TiltedPart {
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    BoxModel boxes;
};

// {"name": name}, plus "layer" when it is not 0.
nlohmann::json ObjectJson(const std::string& name, int layer = 0);
// Writes "transform" with the position and, when turned, the rotation (as a quaternion).
void SetTransform(nlohmann::json& object, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f));
void AddComponent(nlohmann::json& object, const std::string& type, nlohmann::json fields);
void AddChild(nlohmann::json& object, nlohmann::json child);
// A MeshRenderer of shape "Boxes" drawing `boxes`.
void AddBoxesRenderer(nlohmann::json& object, const BoxModel& boxes);
// The object `name` drawing `boxes` in one MeshRenderer, with one child per tilted part.
nlohmann::json ModelJson(const std::string& name, const BoxModel& boxes,
                         const std::vector<TiltedPart>& parts);

} // namespace modelgen
