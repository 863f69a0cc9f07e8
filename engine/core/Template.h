#pragma once
// A template (prefab): a JSON object tree (see ObjectTreeSerializer.h), usually a resource such as
// "Prefabs/Character". Instantiate builds a copy, awakens and enables it, and returns its root.

#include "engine/core/Handle.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    Template() = default;
    explicit Template(std::shared_ptr<const nlohmann::json> document, std::string name = {});
    static Template FromJson(nlohmann::json document, std::string name = {});
    // From the current Engine's resources; nullopt (and a warning) when missing or not an object.
    static std::optional<Template> Load(std::string_view name);
    // A template that rebuilds the given tree (references outside the tree dropped).
    static Template FromObject(const GameObject& root);

    bool IsValid() const { return document_ && document_->is_object(); }
    const nlohmann::json& Document() const;
    const std::string& Name() const { return name_; }

private:
    std::shared_ptr<const nlohmann::json> document_;
    std::string name_;
};

// The copy keeps the template's own root transform (as local values under the parent).
Handle<GameObject> Instantiate(const Template& source, Transform* parent = nullptr);
// The copy's root is placed at the world position and rotation.
Handle<GameObject> Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr);
// Clones a live object tree component by component through the declared fields; references inside
// the tree are remapped to the clones, references outside keep their target. Without a parent, the
// clone takes the original's world pose.
Handle<GameObject> Instantiate(GameObject& original, Transform* parent = nullptr);
Handle<GameObject> Instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr);

} // namespace engine
