#pragma once
// The one instance of a component in the loaded scenes, reached through T::Instance(): found in the
// scene on first use and then initialised (T::Initialize, once). An instance that wakes while
// another one is already known logs "Destroying <object name>, caused by one singleton instance"
// and destroys its own scene object.
//
//   class ChunkPool : public SceneSingleton<ChunkPool> { public: void Initialize(); ... };

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

template <class T> class SceneSingleton : public engine::Component {
public:
    // Null when no active object of the loaded scenes carries a T.
    static T* Instance() {
        T* current = s_instance.Get();
        if (!current || current->IsDestroying()) {
            current = engine::FindFirstObjectOfType<T>();
            if (!current) {
                s_instance.Reset();
                return nullptr;
            }
            s_instance = current->template GetHandleAs<T>();
        }
        SceneSingleton& base = *current;
        if (!base.m_initialized) {
            base.m_initialized = true;
            current->Initialize();
        }
        return current;
    }
    static bool HasInstance() { return static_cast<bool>(s_instance); }

    bool IsInitialized() const { return m_initialized; }

protected:
    void Awake() override {
        T* current = s_instance.Get();
        T* self = static_cast<T*>(this);
        if (current && current != self && !current->IsDestroying()) {
            engine::log::Warning("blocks", "Destroying {}, caused by one singleton instance",
                                 GetGameObject().GetName());
            engine::Destroy(GetGameObject());
            return;
        }
        if (!current)
            s_instance = GetHandleAs<T>();
        OnSingletonAwake();
    }
    // Awake of the instance that stays.
    virtual void OnSingletonAwake() {}

private:
    static inline engine::Handle<T> s_instance;
    bool m_initialized = false;
};

} // namespace game
