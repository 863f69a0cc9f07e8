#pragma once
// What a projectile is launched with.

#include "engine/core/Handle.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class WeaponData;

struct ProjectileEntityData {
    std::string weaponId; // the weapon (or grenade) that fired; the pool key is "Projectile_" + this
    glm::vec3 startPoint{0.0f};
    float maxDistance = 0.0f;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    std::shared_ptr<const WeaponData> weaponData; // for a grenade, its generated weapon record
    int32_t ownerId = -1;                         // the player who sent the shot
    int32_t projectileOwnerId = -1;               // the firing character's OwnerID
    // The firing character's object: its own body never stops the shot (nor hurts it).
    engine::Handle<engine::GameObject> shooter;
};

} // namespace game
