/*
 * Owns the objects of one scene in a flat list that holds children as well as roots, so roots are
 * found by their null parent. Adopt takes ownership and sets the object's scene pointer; Release
 * gives ownership back.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_)
        if (object->GetTransform().GetParent() == nullptr)
            roots.push_back(object.get());
    return roots;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    // Using the parent's scene keeps a tree within one scene; a parent that has no scene falls
    // back to this one.
    Scene& target = parent != nullptr && parent->GetGameObject().GetScene() != nullptr
                        ? *parent->GetGameObject().GetScene()
                        : *this;
    GameObject& object = target.Adopt(std::make_unique<GameObject>(std::move(name)));
    if (parent != nullptr) {
        object.GetTransform().SetParent(parent, false);
    } else {
        object.RefreshActivation();
    }
    return object;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    ref.scene_ = this;
    objects_.push_back(std::move(object));
    return ref;
}

// Returns null when the object is not in this scene. The object's scene_ still points here until
// another scene adopts it.
std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == objects_.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

} // namespace engine
