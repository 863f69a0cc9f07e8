/*
 * Assembles template documents from nlohmann::json values. The Set and Add helpers change an
 * object the caller owns, and ModelJson combines them into a tree for a box-built model, finishing
 * each child before moving it into its parent.
 */
#include "tools/model-gen/TemplateJson.h"

#include "engine/core/Transform.h"
#include "tools/model-gen/JsonNumbers.h"

#include <nlohmann/json.hpp>

namespace modelgen {

nlohmann::json ObjectJson(const std::string& name, int layer) {
    nlohmann::json object{{"name", name}};
    if (layer != 0)
        object["layer"] = layer;
    return object;
}

void SetTransform(nlohmann::json& object, glm::vec3 position, glm::vec3 euler) {
    nlohmann::json transform{{"position", Vec(position)}};
    // An unturned object gets no "rotation" key at all.
    if (euler != glm::vec3(0.0f)) {
        transform["rotation"] = Quat(engine::Transform::EulerToQuat(euler));
    }
    object["transform"] = std::move(transform);
}

void AddComponent(nlohmann::json& object, const std::string& type, nlohmann::json fields) {
    nlohmann::json component{{"type", type}};
    // Null fields leave the key out, so a component without settings is just its type.
    if (!fields.is_null())
        component["fields"] = std::move(fields);
    // Indexing creates a missing key as null and push_back turns that into an array, so the first
    // component needs no setup.
    object["components"].push_back(std::move(component));
}

void AddChild(nlohmann::json& object, nlohmann::json child) {
    object["children"].push_back(std::move(child));
}

void AddBoxesRenderer(nlohmann::json& object, const BoxModel& boxes) {
    AddComponent(object, "MeshRenderer", {{"shape", "Boxes"}, {"boxes", boxes.BoxesField()}});
}

nlohmann::json ModelJson(const std::string& name, const BoxModel& boxes,
                         const std::vector<TiltedPart>& parts) {
    nlohmann::json model = ObjectJson(name);
    AddBoxesRenderer(model, boxes);
    for (const TiltedPart& part : parts) {
        nlohmann::json child = ObjectJson(part.name);
        SetTransform(child, part.position, part.euler);
        AddBoxesRenderer(child, part.boxes);
        AddChild(model, std::move(child));
    }
    return model;
}

} // namespace modelgen
