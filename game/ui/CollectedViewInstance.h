#pragma once
// The one view of type T in a scene: the first T the scene's CollectorScript knows (shown or
// hidden), else the first one that wakes. A second one that wakes writes "Destroying <name>, caused
// by one singleton instance" and removes its object. T declares this class a friend and calls
// Claim(*this) from its Awake; T::Initialize() must be safe to call more than once.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "game/binding/CollectorScript.h"

namespace game {

template <class T> class CollectedViewInstance {
public:
    static T* Live() {
        T* recorded = s_instance.Get();
        return recorded != nullptr && !recorded->IsDestroying() ? recorded : nullptr;
    }
    static T* Instance() {
        if (Live() == nullptr)
            Init();
        return Live();
    }
    static void Set(T* instance) {
        s_instance = instance != nullptr ? instance->template GetHandleAs<T>() : engine::Handle<T>{};
    }
    // Records the collector's T as the instance and initializes it.
    static void Init() {
        CollectorScript* collector = CollectorScript::Instance();
        if (collector == nullptr)
            return;
        T* found = collector->template GetSceneGameObject<T>(false);
        if (found == nullptr || found->IsDestroying())
            return;
        s_instance = found->template GetHandleAs<T>();
        found->Initialize();
    }
    // At the view's Awake: true when it is (now) the instance; false when it was a second one and
    // removed itself.
    static bool Claim(T& self) {
        if (Live() == nullptr) {
            Init();
            if (Live() == nullptr) {
                // Made after the collector took its index: this one is the instance.
                s_instance = self.template GetHandleAs<T>();
                return true;
            }
        }
        if (Live() != &self) {
            engine::log::Warning("game", "Destroying {}, caused by one singleton instance",
                                 self.GetGameObject().GetName());
            engine::Destroy(self.GetGameObject());
            return false;
        }
        return true;
    }

private:
    static inline engine::Handle<T> s_instance;
};

} // namespace game
