/*
 * Lends out effect objects by pool key: Take and PoolAfter have to be given the same key, or the
 * next Take will not find the parked effect.
 */
#include "game/weapons/EffectPlayback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/Scripts/Util/PoolManager.h"

namespace game {

engine::GameObject* EffectPlayback::Take(const std::string& key, const engine::ResourceRef& source,
                                         glm::vec3 position, glm::quat rotation, engine::Transform* parent) {
    // The pool is asked first, so the template is loaded only when the pool gives nothing.
    if (engine::GameObject* pooled = PoolManager::Instance().Spawn(key, position, rotation, parent))
        return pooled;
    if (source.name.empty())
        return nullptr;
    auto made = engine::Template::Load(source.name);
    if (!made)
        return nullptr;
    engine::GameObject* object = engine::Instantiate(*made, position, rotation, parent).Get();
    return object;
}

void EffectPlayback::Play(engine::GameObject& effect) {
    for (engine::ParticleSystem* system : effect.GetComponentsInChildren<engine::ParticleSystem>())
        system->Play();
}

void EffectPlayback::PoolAfter(const std::string& key, engine::GameObject& effect, float seconds) {
    auto handle = effect.GetHandle();
    // The key is copied, since the caller's string may change or be gone before the delay ends.
    CoroutineActions::ExecuteAction(seconds, [key, handle] {
        if (engine::GameObject* done = handle.Get())
            PoolManager::Instance().Pool(key, *done);
    });
}

} // namespace game
