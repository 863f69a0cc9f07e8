#pragma once
// A loaded scene: the objects it owns. Scenes are made and unloaded by the SceneManager.

#include "engine/core/GameObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name_; }
    int GetBuildIndex() const { return buildIndex_; } // -1 for scenes outside the build list
    // Loaded: activated and not unloaded. A scene still being loaded asynchronously is not.
    bool IsLoaded() const { return activated_ && !unloading_; }

    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t ObjectCount() const { return objects_.size(); }
    // Every object of the scene, roots and children, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    // Creates an object in this scene (under the parent when given; a parent elsewhere wins).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

private:
    friend class SceneManager;
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend struct TreeBuilder;

    GameObject& Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    std::string name_;
    int buildIndex_;
    bool activated_ = false;
    bool unloading_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

} // namespace engine
