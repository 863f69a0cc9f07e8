#pragma once
// Pooled effect objects (muzzle flashes, impacts, blood, splashes, flight effects): taking one from
// its pool or making it from its template, playing every particle system under it, and parking it
// again after a while.

#include "engine/core/FieldVisitor.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class EffectPlayback {
public:
    // From the pool under `key`, else an instance of `source` (null when neither gives one).
    static engine::GameObject* Take(const std::string& key, const engine::ResourceRef& source,
                                    glm::vec3 position, glm::quat rotation,
                                    engine::Transform* parent = nullptr);
    // Play() on every particle system under the object (the object's own included).
    static void Play(engine::GameObject& effect);
    // Parks the object in the pool under `key` after `seconds` of game time, if it still exists.
    static void PoolAfter(const std::string& key, engine::GameObject& effect, float seconds);
};

} // namespace game
