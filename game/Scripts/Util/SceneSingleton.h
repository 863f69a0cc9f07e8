#pragma once
// Managers placed in a scene and reached through T::Instance():
//
//   class QuestManager : public SceneSingleton<QuestManager> {
//   protected:
//       void Initialize() override { ... }
//   };
//
// Init() records the first T among the active objects of the loaded scenes and calls its
// Initialize(). Instance() calls Init() while none is recorded, and is null when the scene holds no
// T: these managers are never created on demand. A second T that appears while another is recorded
// writes "Destroying <object name>, caused by one singleton instance" and removes its scene object
// (silently with DuplicatePolicy::Silent).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

#include <string>

namespace game {

enum class DuplicatePolicy { Log, Silent };

template <class T, DuplicatePolicy Policy = DuplicatePolicy::Log>
class SceneSingleton : public engine::Component {
public:
    static void Init() {
        if (!engine::Engine::HasCurrent())
            return;
        T* found = engine::FindFirstObjectOfType<T>(false);
        if (found == nullptr || found->IsDestroying())
            return;
        _instance = found->template GetHandleAs<T>();
        static_cast<SceneSingleton*>(found)->Initialize();
    }

    static T* Instance() {
        if (Live() == nullptr)
            Init();
        return Live();
    }
    static void SetInstance(T* instance) {
        _instance = instance != nullptr ? instance->template GetHandleAs<T>() : engine::Handle<T>{};
    }
    // The recorded instance, without looking for one.
    static T* Existing() { return Live(); }

protected:
    virtual void Initialize() {}

    void Awake() final {
        if (Live() == nullptr) {
            Init();
            if (Live() == nullptr) {
                // Not findable yet (its scene is still being built): this one is the instance.
                T* self = static_cast<T*>(this);
                _instance = self->template GetHandleAs<T>();
                Initialize();
                return;
            }
        }
        if (Live() != static_cast<T*>(this))
            RemoveDuplicate();
    }

private:
    void RemoveDuplicate() {
        if constexpr (Policy == DuplicatePolicy::Log)
            engine::log::Warning("game", "Destroying {}, caused by one singleton instance",
                                 GetGameObject().GetName());
        engine::Destroy(GetGameObject());
    }

    static T* Live() {
        T* recorded = _instance.Get();
        return recorded != nullptr && !recorded->IsDestroying() ? recorded : nullptr;
    }

    static inline engine::Handle<T> _instance;

    template <class, DuplicatePolicy> friend class SceneSingleton;
};

} // namespace game
