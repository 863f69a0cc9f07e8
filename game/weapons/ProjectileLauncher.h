#pragma once
// What the two launch calls do on every peer, the sender's included: a shot from the character's
// weapon in hand (the firing animation, the pooled projectile, the muzzle effect, the weapon's
// sound) and a thrown grenade.

#include <glm/vec3.hpp>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

class BaseCharacterEntity;
class WeaponData;

class ProjectileLauncher {
public:
    static constexpr float kMuzzleEffectSeconds = 1.0f;
    static constexpr float kGrenadeSpin = 180.0f;

    static void Shot(BaseCharacterEntity& character, glm::vec3 startPoint, glm::vec3 direction,
                     const std::string& weaponId, int sourcePlayerID);
    static void Grenade(BaseCharacterEntity& character, glm::vec3 startPoint, glm::vec3 direction,
                        const std::string& grenadeId);

    // A projectile object for a weapon record: from the pool under "Projectile_" + id, else an
    // instance of the record's projectile model; null when it has none.
    static engine::GameObject* TakeProjectile(const std::string& id, const WeaponData& weapon,
                                              glm::vec3 position);
};

} // namespace game
