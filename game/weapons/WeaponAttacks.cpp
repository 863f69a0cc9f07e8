/*
 * Carries out one attack of a weapon, once WeaponEntity has decided that it may fire. A melee
 * strike looks through the roster and sends damage directly, while a ranged shot only works out a
 * start point and a direction and sends them on as a launch call. Ammunition and fire times are
 * left to the caller.
 */
#include "game/weapons/WeaponAttacks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Util/Vibration.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/data/GameSettings.h"
#include "game/data/WeaponData.h"
#include "game/session/MatchHud.h"
#include "game/session/RoomPlayersManager.h"
#include "game/session/RoomRandom.h"
#include "game/weapons/CombatQueries.h"
#include "game/weapons/WeaponEntity.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

// Drops the heights and compares directions on the ground plane. Facing (0, 0, 1) with the target
// offset by (1, 5, 1), the flat vectors are (0, 1) and (1, 1), their normalized dot is 0.707 and
// the result 45 degrees.
float WeaponAttacks::Angle(const engine::Transform& me, glm::vec3 target) {
    const glm::vec3 forward = me.Forward();
    const glm::vec3 to = target - me.Position();
    glm::vec2 a(forward.x, forward.z);
    glm::vec2 b(to.x, to.z);
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f)
        return 0.0f;
    a = glm::normalize(a);
    b = glm::normalize(b);
    // Rounding can push the dot just past 1, where acos would give a NaN.
    return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)) * 57.29578f;
}

void WeaponAttacks::MeleeStrike(WeaponEntity& weapon) {
    BaseCharacterEntity* owner = weapon.owner.Get();
    if (owner == nullptr || !weapon.data)
        return;
    // Sent before the search, so the strike is announced even when it hits nobody.
    owner->CallMeleeHit();
    RoomPlayersManager* roster = RoomPlayersManager::Instance();
    if (roster == nullptr)
        return;
    const glm::vec3 muzzle = weapon.Muzzle().GetTransform().Position();
    const engine::Transform& me = owner->GetGameObject().GetTransform();
    const float reach = static_cast<float>(weapon.data->GetNoPhysicDistance());
    for (const RoomPlayersManager::Player& entry : roster->players) {
        BaseCharacterEntity* target = entry.baseEntity.Get();
        if (target == nullptr || target == owner || target->isDead)
            continue;
        const glm::vec3 position = target->GetGameObject().GetTransform().Position();
        // Distance is measured from the muzzle but the angle from the owner's own position. Roster
        // order decides, not nearness: with a reach of 2, a target at 1.8 listed before one at 1.0
        // takes the hit.
        if (glm::distance(muzzle, position) < reach && Angle(me, position) < 180.0f) {
            target->CallAddDamage(owner->OwnerID(), weapon.data->damage,
                                  weapon.GetGameObject().GetTransform().Forward(), glm::vec3(0.0f));
            return;
        }
    }
}

glm::vec3 WeaponAttacks::ShotDirection(glm::vec3 muzzle, glm::vec3 rayOrigin, glm::vec3 rayDirection,
                                       float reach, const glm::vec3* hitPoint) {
    // A hit beside or behind the muzzle would send the shot sideways or backwards. With the ray
    // along +Z from the origin, the muzzle at (0.5, 0, 1) and a hit at (0, 0, 1.05), the angle is
    // about 84 degrees, over the limit, so the shot goes to the ray's far end.
    if (hitPoint != nullptr) {
        const glm::vec3 toHit = *hitPoint - muzzle;
        if (glm::length(toHit) > 1e-6f) {
            const float cosine = std::clamp(glm::dot(glm::normalize(toHit), rayDirection), -1.0f, 1.0f);
            if (glm::degrees(std::acos(cosine)) <= WeaponEntity::kMuzzleAngleLimit)
                return glm::normalize(toHit);
        }
    }
    const glm::vec3 toEnd = rayOrigin + rayDirection * reach - muzzle;
    return glm::length(toEnd) > 1e-6f ? glm::normalize(toEnd) : rayDirection;
}

void WeaponAttacks::RangedShot(WeaponEntity& weapon) {
    BaseCharacterEntity* owner = weapon.owner.Get();
    if (owner == nullptr || !weapon.data)
        return;
    const WeaponData& data = *weapon.data;
    if (MatchHud* hud = MatchHud::Current())
        hud->KickCrosshair(WeaponEntity::kCrosshairKick);

    glm::vec3 viewport(0.5f, 0.5f, 0.0f);
    if (!GameSettings::Instance().isSniperMode) {
        viewport.x += RoomRandom::Range(-data.spread.x, data.spread.x);
        viewport.y += RoomRandom::Range(-data.spread.y, data.spread.y);
    }
    if (engine::Camera* camera = engine::Camera::Main()) {
        engine::Transform& view = camera->GetGameObject().GetTransform();
        const glm::quat kick(glm::radians(glm::vec3(data.recoil.x, data.recoil.y, 0.0f)));
        // The view moves only part of the way to the recoil rotation per shot: a frame of 1/60 s
        // gives about 0.17. The clamp stops frames longer than 0.1 s from overshooting.
        const float fraction = std::clamp(engine::Time::Get().DeltaTime() * 10.0f, 0.0f, 1.0f);
        view.SetLocalRotation(glm::slerp(view.LocalRotation(), kick, fraction));
    }
    const engine::Ray ray = CombatQueries::ViewRay(*owner, viewport);
    // The body turns before the muzzle is read below, so the launch point is taken after the turn.
    owner->FaceHorizontally(ray.direction);

    const float reach = data.GetNoPhysicDistance() + WeaponEntity::kAimRayExtra;
    const auto hit = CombatQueries::AimRaycast(*owner, ray.origin, ray.direction, reach);
    const glm::vec3 muzzle = weapon.Muzzle().GetTransform().Position();
    const glm::vec3 direction =
        ShotDirection(muzzle, ray.origin, ray.direction, reach, hit ? &hit->point : nullptr);
    owner->SpawnProjectileRPC(muzzle, direction, data.id, BaseCharacterEntity::LocalPlayerId());
}

void WeaponAttacks::ShotVibration() {
    Vibration::VibratePop();
}

} // namespace game
