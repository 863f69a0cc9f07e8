#pragma once
// A behaviour attached to a GameObject. The engine calls the lifecycle methods:
//   Awake       once, when it is added to an active object (or when its object first becomes active)
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first FixedUpdate or Update
//   FixedUpdate every fixed step (0.02 s of game time), Update and LateUpdate every frame
//   OnDisable   each time it stops being active and enabled (also before destruction)
//   OnDestroy   once, when destroyed, if Awake ran
// Trigger and collision calls reach every component of an active object, enabled or not.
// Components are owned by their GameObject; refer to other objects through handles.

#include "engine/core/Contact.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <string_view>

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    Handle<Component> GetHandle() const { return Handle<Component>::FromId(Id()); }
    template <class T> Handle<T> GetHandleAs() const {
        if (dynamic_cast<const T*>(this) == nullptr)
            return {};
        return Handle<T>::FromId(Id());
    }

    // The name the type was registered under (QUARRION_REGISTER_COMPONENT), or "Component".
    virtual std::string_view TypeName() const;
    // Declares the serialized fields, once; serves loading, saving and cloning.
    virtual void DeclareFields(FieldVisitor&) {}

    bool HasStarted() const { return started_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnCollisionExit(const Contact&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneManager;
    friend struct TreeBuilder;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false; // OnEnable delivered, OnDisable not yet
    bool started_ = false;
    bool destroyedCalled_ = false;
};

} // namespace engine
