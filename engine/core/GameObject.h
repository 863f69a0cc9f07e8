#pragma once
// A scene object: name, active flag, layer, tag, a Transform and the components it owns.
// Objects are owned by their scene; create them with CreateGameObject or Instantiate, remove them
// with Destroy (deferred to the end of the frame). Refer to them through Handle<GameObject>.

#include "engine/core/Component.h"
#include "engine/core/Contact.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object {
public:
    static constexpr int kLayerCount = 32;

    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int GetLayer() const { return layer_; }
    void SetLayer(int layer); // 0..31; anything else is refused with a warning
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Handle<GameObject> GetHandle() const { return Handle<GameObject>::FromId(Id()); }
    Scene* GetScene() const { return scene_; }

    template <class T, class... A> T& AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    // Adds a component by its registered type name; null (and a warning) when unknown.
    Component* AddComponentByName(std::string_view typeName);
    Component* AttachComponent(std::unique_ptr<Component> component);

    // Components being destroyed are not returned.
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->IsDestroying())
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first. Inactive objects are skipped unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (std::size_t i = 0; i < transform_.ChildCount(); ++i)
            if (T* t = transform_.GetChild(i)->GetGameObject().template GetComponentInChildren<T>(
                    includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->GetParent())
            if (T* found = t->GetGameObject().template GetComponent<T>())
                return found;
        return nullptr;
    }
    // All components, including ones being destroyed, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Called by physics: delivered to every component of the object when it is active in the hierarchy.
    void SendTriggerEnter(const Contact& contact);
    void SendTriggerExit(const Contact& contact);
    void SendCollisionEnter(const Contact& contact);
    void SendCollisionExit(const Contact& contact);

private:
    friend class Transform;
    friend class Component;
    friend class Engine;
    friend class SceneManager;
    friend class Scene;
    friend class ObjectTreeSerializer;
    friend struct TreeBuilder;

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (std::size_t i = 0; i < transform_.ChildCount(); ++i)
            transform_.GetChild(i)->GetGameObject().template CollectInChildren<T>(out, includeInactive);
    }
    bool ComputeActiveInHierarchy() const;
    // Recomputes activeInHierarchy here and below, delivering Awake/OnEnable/OnDisable as needed.
    void RefreshActivation();
    void RefreshComponent(Component& component);
    template <class F> void SendToComponents(F&& call);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool constructing_ = false; // held inactive while a template or document is being built
    bool kept_ = false;
    Scene* scene_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// Creates an object in the active scene (or under the parent, in the parent's scene).
Handle<GameObject> CreateGameObject(std::string name, Transform* parent = nullptr);
// Deferred to the end of the frame; children go with their parent. Handles read empty after.
void Destroy(GameObject& object);
void Destroy(Component& component);
void Destroy(const Handle<GameObject>& object);
// Keeps the object's whole tree (from its root) across single-mode scene loads.
void DontDestroyOnLoad(GameObject& object);
// First object active in the hierarchy with that name, over the loaded scenes and kept objects.
// A name with '/' is a path: "Canvas/Panel" is a Panel whose parent is a Canvas; "/Canvas/Panel"
// also asks that the Canvas is a root.
GameObject* FindGameObject(std::string_view name);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

namespace detail {
// Calls visit for every object of the loaded scenes and kept objects (not being destroyed),
// depth first; stops when visit returns true.
void VisitLoadedObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit);
} // namespace detail

// First component of type T over all loaded scenes, including kept objects. Components of inactive
// objects are included only when asked; disabled components of active objects are included.
template <class T> T* FindFirstObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    detail::VisitLoadedObjects(includeInactive, [&](GameObject& object) {
        found = object.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    detail::VisitLoadedObjects(includeInactive, [&](GameObject& object) {
        for (T* t : object.GetComponents<T>())
            out.push_back(t);
        return false;
    });
    return out;
}

} // namespace engine
