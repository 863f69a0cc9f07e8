#pragma once
// Process-wide services that are components on a scene object, reached through T::Instance():
//
//   class FrameManager : public Singleton<FrameManager> {
//   protected:
//       void Initialize() override { ... }
//   };
//
// Instance() takes the T already in the loaded scenes or, when there is none, creates a scene
// object "FrameManager (Singleton)" carrying a new one. A second T that appears while one is
// recorded removes its own scene object silently. Set-up goes into Initialize(), which runs once,
// on the recorded instance, when it is created.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/Scripts/Util/GameSceneUtil.h"

namespace game {

template <class T> class Singleton : public engine::Component {
public:
    // Null only when no engine is running.
    static T* Instance() {
        if (T* recorded = Live())
            return recorded;
        if (!engine::Engine::HasCurrent())
            return nullptr;
        T* found = GameSceneUtil::FindObject<T>();
        if (found != nullptr) {
            _instance = found->template GetHandleAs<T>();
        } else {
            auto object = engine::CreateGameObject(GameSceneUtil::TypeName<T>() + " (Singleton)");
            found = &object->template AddComponent<T>();
            _instance = found->template GetHandleAs<T>();
        }
        Enable();
        return found;
    }

    // The recorded instance, without finding or creating one.
    static T* Existing() { return Live(); }
    static bool HasInstance() { return Live() != nullptr; }

    // Turns the instance's frame updates on, if there is an instance.
    static void Enable() {
        if (T* recorded = Live())
            recorded->SetEnabled(true);
    }

protected:
    virtual void Initialize() {}

    void Awake() final {
        T* self = static_cast<T*>(this);
        T* recorded = Live();
        if (recorded == nullptr) {
            _instance = self->template GetHandleAs<T>();
        } else if (recorded != self) {
            engine::Destroy(GetGameObject());
            return;
        }
        SetEnabled(true);
        Initialize();
    }

private:
    static T* Live() {
        T* recorded = _instance.Get();
        return recorded != nullptr && !recorded->IsDestroying() ? recorded : nullptr;
    }

    static inline engine::Handle<T> _instance;
};

} // namespace game
