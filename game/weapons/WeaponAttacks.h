#pragma once
// What a player's attack does, by kind of weapon: the melee strike against the first character in
// reach, and the ranged shot along the view (spread, recoil, the aim ray and the launch call).

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class BaseCharacterEntity;
class WeaponEntity;

class WeaponAttacks {
public:
    // The horizontal angle in degrees between `me`'s facing and the direction from `me` to the
    // target (0 when either is too short to tell).
    static float Angle(const engine::Transform& me, glm::vec3 target);

    // Tells every peer the owner strikes, then hurts the first living character of the roster (not
    // the owner) nearer to the muzzle than the weapon's reach and not exactly behind.
    static void MeleeStrike(WeaponEntity& weapon);
    // Kicks the crosshair, aims through the view with the weapon's spread (none in sniper mode),
    // kicks the view by the recoil, turns the body to the aim and sends the projectile launch.
    static void RangedShot(WeaponEntity& weapon);
    // The direction of a shot from `muzzle` given the aim ray: toward the ray's hit when that lies
    // within kMuzzleAngleLimit of the ray, else toward the ray's far end.
    static glm::vec3 ShotDirection(glm::vec3 muzzle, glm::vec3 rayOrigin, glm::vec3 rayDirection, float reach,
                                   const glm::vec3* hitPoint);
    static void ShotVibration();
};

} // namespace game
