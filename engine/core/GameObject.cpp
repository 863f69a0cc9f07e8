/*
 * Keeps a scene object's active state and its components' lifecycle in step, passes physics
 * contacts on to components, and finds objects by name, path or tag. The effective state is cached
 * in activeInHierarchy_ and pushed down the tree by RefreshActivation, which hands components to
 * RefreshComponent for Awake, OnEnable and OnDisable. Parents have to be refreshed before
 * children, since a child reads its parent's cached value. The free functions reach the scenes
 * through the current Engine; without one they change nothing and find nothing. The searches share
 * one depth-first walk that can stop early.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        log::Warning("core", "SetLayer({}) on '{}': layers are 0..{}", layer, name_, kLayerCount - 1);
        return;
    }
    layer_ = layer;
}

bool GameObject::ComputeActiveInHierarchy() const {
    // An object held under construction or being destroyed counts as inactive whatever its own
    // flag says.
    if (!activeSelf_ || constructing_ || IsDestroying())
        return false;
    // The parent's cached flag already stands for the ancestors above it, so one step up is enough
    // as long as the parent was refreshed first.
    if (const Transform* parent = transform_.GetParent())
        return parent->GetGameObject().activeInHierarchy_;
    return scene_ != nullptr && scene_->activated_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActivation();
}

void GameObject::RefreshActivation() {
    const bool now = ComputeActiveInHierarchy();
    const bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    // An object that stays active still visits its components, so that one whose state has changed
    // since the last pass catches up.
    if (changed || now) {
        // Index loops: callbacks may add components or children.
        for (std::size_t i = 0; i < components_.size(); ++i)
            RefreshComponent(*components_[i]);
    }
    // Children depend on this object through activeInHierarchy_ alone, so an unchanged value ends
    // the descent.
    if (!changed)
        return;
    for (std::size_t i = 0; i < transform_.ChildCount(); ++i)
        transform_.GetChild(i)->GetGameObject().RefreshActivation();
}

void GameObject::RefreshComponent(Component& c) {
    if (c.IsDestroying())
        return;
    if (activeInHierarchy_ && !c.awoken_) {
        // Set before the call so that a refresh started from inside Awake does not run Awake
        // again; live_ below is set early for the same reason.
        c.awoken_ = true;
        c.Awake();
    }
    // Worked out after Awake, which may have disabled or destroyed the component or deactivated
    // the object; OnEnable is then skipped.
    const bool want = activeInHierarchy_ && c.enabled_ && !c.IsDestroying() && c.awoken_;
    if (want && !c.live_) {
        c.live_ = true;
        c.OnEnable();
    } else if (!want && c.live_) {
        c.live_ = false;
        if (Engine::HasCurrent())
            Engine::Current().GetRoutines().StopAll(c);
        c.OnDisable();
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component)
        return nullptr;
    Component& c = *component;
    // The owner is set before registration and refresh, because Awake and OnEnable can run inside
    // this call when the object is already active.
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (Engine::HasCurrent())
        Engine::Current().RegisterComponent(c);
    RefreshComponent(c);
    return &c;
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    auto component = ComponentRegistry::Instance().Create(typeName);
    if (!component) {
        log::Warning("core", "unknown component type '{}' on '{}'", typeName, name_);
        return nullptr;
    }
    return AttachComponent(std::move(component));
}

template <class F> void GameObject::SendToComponents(F&& call) {
    if (!activeInHierarchy_)
        return;
    std::vector<Handle<Component>> targets;
    targets.reserve(components_.size());
    // Handles are collected first because a callback may add components, which would invalidate
    // iterators into components_. Disabled components are included; ones that have not had Awake
    // are not.
    for (const auto& c : components_)
        if (!c->IsDestroying() && c->awoken_)
            targets.push_back(c->GetHandle());
    for (const auto& h : targets)
        if (Component* c = h.Get())
            call(*c);
}

void GameObject::SendTriggerEnter(const Contact& contact) {
    SendToComponents([&](Component& c) { c.OnTriggerEnter(contact); });
}
void GameObject::SendTriggerExit(const Contact& contact) {
    SendToComponents([&](Component& c) { c.OnTriggerExit(contact); });
}
void GameObject::SendCollisionEnter(const Contact& contact) {
    SendToComponents([&](Component& c) { c.OnCollisionEnter(contact); });
}
void GameObject::SendCollisionExit(const Contact& contact) {
    SendToComponents([&](Component& c) { c.OnCollisionExit(contact); });
}

Handle<GameObject> CreateGameObject(std::string name, Transform* parent) {
    if (!Engine::HasCurrent()) {
        log::Error("core", "CreateGameObject('{}') without an engine", name);
        return {};
    }
    Scene& scene = Engine::Current().Scenes().CreationScene();
    return scene.CreateGameObject(std::move(name), parent).GetHandle();
}

void Destroy(GameObject& object) {
    if (Engine::HasCurrent())
        Engine::Current().RequestDestroy(object);
}

void Destroy(Component& component) {
    if (Engine::HasCurrent())
        Engine::Current().RequestDestroy(component);
}

void Destroy(const Handle<GameObject>& object) {
    if (GameObject* go = object.Get())
        Destroy(*go);
}

void DontDestroyOnLoad(GameObject& object) {
    if (!Engine::HasCurrent())
        return;
    Engine::Current().Scenes().MoveToKept(object.GetTransform().Root().GetGameObject());
}

namespace detail {

namespace {
bool VisitTree(GameObject& object, bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    // Descendants of an inactive object are inactive too, so the whole branch can be dropped.
    if (object.IsDestroying() || (!includeInactive && !object.ActiveInHierarchy()))
        return false;
    if (visit(object))
        return true;
    Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        if (VisitTree(t.GetChild(i)->GetGameObject(), includeInactive, visit))
            return true;
    return false;
}
} // namespace

void VisitLoadedObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    if (!Engine::HasCurrent())
        return;
    bool stop = false;
    Engine::Current().Scenes().ForEachLoadedScene([&](Scene& scene) {
        // The callback has no return value to end the scene loop with, so this flag makes it pass
        // over the remaining scenes.
        if (stop)
            return;
        for (GameObject* root : scene.GetRootGameObjects())
            if (VisitTree(*root, includeInactive, visit)) {
                stop = true;
                return;
            }
    });
}

} // namespace detail

namespace {
// Does the object's chain of names end with the path's segments?
bool MatchesPath(const GameObject& object, std::string_view path) {
    const bool fromRoot = !path.empty() && path.front() == '/';
    if (fromRoot)
        path.remove_prefix(1);
    const Transform* t = &object.GetTransform();
    while (!path.empty()) {
        // Segments are taken from the end while t climbs. For "Canvas/Panel" the object must be
        // named Panel, then its parent Canvas.
        const std::size_t slash = path.rfind('/');
        const std::string_view segment = slash == std::string_view::npos ? path : path.substr(slash + 1);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        if (t == nullptr || t->GetGameObject().GetName() != segment)
            return false;
        t = t->GetParent();
    }
    // t is now the parent of the object matched to the first segment, so null means that object is
    // a root. A lone "/" matches nothing, since t is still the object itself.
    return !fromRoot || t == nullptr;
}
} // namespace

GameObject* FindGameObject(std::string_view name) {
    const bool isPath = name.find('/') != std::string_view::npos;
    GameObject* found = nullptr;
    detail::VisitLoadedObjects(false, [&](GameObject& object) {
        if (isPath ? MatchesPath(object, name) : object.GetName() == name)
            found = &object;
        return found != nullptr;
    });
    return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    detail::VisitLoadedObjects(false, [&](GameObject& object) {
        if (object.CompareTag(tag))
            out.push_back(&object);
        return false;
    });
    return out;
}

} // namespace engine
