/*
 * Turns JSON object trees or live objects into new GameObjects in a scene. The Instantiate
 * overloads pick a target scene, have ObjectTreeSerializer build the tree there, and end in
 * Finish, which sets the root's pose and wakes the tree. A missing scene or root gives an empty
 * handle. A Template holds a shared pointer to a const document, so copies of it share one JSON
 * tree.
 */
#include "engine/core/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTreeSerializer.h"

namespace engine {
namespace {
// A static object, so the reference that Document() returns stays valid when the template holds no
// document.
const nlohmann::json& EmptyDocument() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// The parent's scene wins, so a copy lands in the same scene as its parent; a parent without a
// scene falls through to the creation scene.
Scene* TargetScene(Transform* parent) {
    if (parent != nullptr && parent->GetGameObject().GetScene() != nullptr)
        return parent->GetGameObject().GetScene();
    if (!Engine::HasCurrent()) {
        log::Error("core", "Instantiate without an engine");
        return nullptr;
    }
    return &Engine::Current().Scenes().CreationScene();
}
} // namespace

Template::Template(std::shared_ptr<const nlohmann::json> document, std::string name)
    : document_(std::move(document)), name_(std::move(name)) {}

Template Template::FromJson(nlohmann::json document, std::string name) {
    // The document is not checked here; Instantiate refuses one that is not an object through
    // IsValid().
    return Template(std::make_shared<const nlohmann::json>(std::move(document)), std::move(name));
}

std::optional<Template> Template::Load(std::string_view name) {
    if (!Engine::HasCurrent())
        return std::nullopt;
    auto doc = Engine::Current().GetResources().LoadJson(name);
    if (!doc)
        return std::nullopt;
    // An array or plain value at the top level is refused, so a loaded template passes IsValid().
    if (!doc->is_object()) {
        log::Warning("core", "template '{}' is not a JSON object", name);
        return std::nullopt;
    }
    return Template(std::move(doc), std::string(name));
}

Template Template::FromObject(const GameObject& root) {
    return FromJson(ObjectTreeSerializer::SaveTree(root, false), root.GetName());
}

const nlohmann::json& Template::Document() const {
    return document_ ? *document_ : EmptyDocument();
}

namespace {
// Places a freshly built (still held inactive) tree, then wakes it.
Handle<GameObject> Finish(Handle<GameObject> root, const glm::vec3* position, const glm::quat* rotation,
                          const glm::vec3* scale) {
    GameObject* go = root.Get();
    if (go == nullptr) {
        log::Warning("core", "Instantiate: the document holds no object");
        return {};
    }
    // A null pointer leaves that part of the pose as the build set it.
    if (position != nullptr)
        go->GetTransform().SetPosition(*position);
    if (rotation != nullptr)
        go->GetTransform().SetRotation(*rotation);
    if (scale != nullptr)
        go->GetTransform().SetLocalScale(*scale);
    // Waking comes last, so that the root is already at its final pose by then.
    ObjectTreeSerializer::FinishBuild(*go);
    return root;
}

Handle<GameObject> Build(const nlohmann::json& doc, Transform* parent, const glm::vec3* position,
                         const glm::quat* rotation) {
    Scene* scene = TargetScene(parent);
    if (scene == nullptr)
        return {};
    return Finish(ObjectTreeSerializer::BuildTree(doc, *scene, parent), position, rotation, nullptr);
}
} // namespace

Handle<GameObject> Instantiate(const Template& source, Transform* parent) {
    if (!source.IsValid()) {
        log::Warning("core", "Instantiate of an empty template");
        return {};
    }
    return Build(source.Document(), parent, nullptr, nullptr);
}

Handle<GameObject> Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    if (!source.IsValid()) {
        log::Warning("core", "Instantiate of an empty template");
        return {};
    }
    return Build(source.Document(), parent, &position, &rotation);
}

Handle<GameObject> Instantiate(GameObject& original, Transform* parent) {
    Scene* scene = TargetScene(parent);
    if (scene == nullptr)
        return {};
    Handle<GameObject> clone = ObjectTreeSerializer::CloneTree(original, *scene, parent);
    if (parent != nullptr)
        return Finish(clone, nullptr, nullptr, nullptr);
    // Without a parent, local and world values are the same, so the world scale can be stored as
    // the local one: an original of scale 2 under a parent of scale 3 gives a clone of scale 6.
    const Transform& t = original.GetTransform();
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    const glm::vec3 scale = t.LossyScale();
    return Finish(clone, &position, &rotation, &scale);
}

Handle<GameObject> Instantiate(GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    Scene* scene = TargetScene(parent);
    if (scene == nullptr)
        return {};
    return Finish(ObjectTreeSerializer::CloneTree(original, *scene, parent), &position, &rotation, nullptr);
}

} // namespace engine
