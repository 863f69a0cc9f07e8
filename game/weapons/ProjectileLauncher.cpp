/*
 * Turns a launch call into what is seen and heard on this peer, for a shot or a thrown grenade.
 * Both paths take an object from the pool or build one from the weapon record, switch it on, fill
 * a ProjectileEntityData and hand it to ProjectileEntity::Shoot, which runs the flight from there.
 * A shot then adds the muzzle effect and the attack sound, and neither depends on a projectile
 * having been made. The only state kept here is the set of warnings already given.
 */
#include "game/weapons/ProjectileLauncher.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/audio/AudioManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/CharacterAnimation.h"
#include "game/data/WeaponData.h"
#include "game/weapons/EffectPlayback.h"
#include "game/weapons/GrenadeManager.h"
#include "game/weapons/ProjectileEntity.h"
#include "game/weapons/WeaponEntity.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>

namespace game {
namespace {

constexpr const char* kChannel = "ProjectileLauncher";

// Warns once per subject, so a record without sounds does not fill the log.
void WarnOnce(const std::string& subject, const std::string& text) {
    // The key joins subject and text, so one weapon can still give two different warnings, each a
    // single time. The set lives as long as the program and is not cleared between matches.
    static std::set<std::string> warned;
    if (warned.insert(subject + "\n" + text).second)
        engine::log::Warning(kChannel, "{}", text);
}

// Activates the object before the component is looked up and launched. Null goes straight through,
// so callers can pass the result of TakeProjectile unchecked.
ProjectileEntity* Launchable(engine::GameObject* object) {
    if (object == nullptr)
        return nullptr;
    object->SetActive(true);
    return object->GetComponent<ProjectileEntity>();
}

} // namespace

engine::GameObject* ProjectileLauncher::TakeProjectile(const std::string& id, const WeaponData& weapon,
                                                       glm::vec3 position) {
    const std::string key = "Projectile_" + id;
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    // Null from the pool is no failure: the code goes on to build a new instance from the record's
    // model.
    if (engine::GameObject* pooled = PoolManager::Instance().Spawn(key, position, none, nullptr))
        return pooled;
    if (!weapon.projectile || weapon.projectile->model.name.empty())
        return nullptr;
    auto source = engine::Template::Load(weapon.projectile->model.name);
    if (!source) {
        WarnOnce(id, "Weapon data with id: " + id + " has a projectile model that does not load");
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(*source, position, none).Get();
    // A model template may come without the component, and Launchable would then return null and
    // nothing would fly.
    if (made != nullptr && made->GetComponent<ProjectileEntity>() == nullptr)
        made->AddComponent<ProjectileEntity>();
    return made;
}

void ProjectileLauncher::Shot(BaseCharacterEntity& character, glm::vec3 startPoint, glm::vec3 direction,
                              const std::string& weaponId, int sourcePlayerID) {
    character.PlayUpperBody(CharacterAnimation::kFireStay);
    WeaponEntity* weapon = character.GetSelectedWeaponEntity();
    if (weapon != nullptr && weapon->data && weapon->data->id != weaponId)
        engine::log::Debug(kChannel, "a shot named {} from {} in hand", weaponId, weapon->data->id);
    if (weapon == nullptr || !weapon->data) {
        engine::log::Debug(kChannel, "a shot of character {} without a weapon in hand", character.OwnerID());
        return;
    }
    const WeaponData& data = *weapon->data;
    // Without a projectile only this block is skipped; the muzzle effect and the sound below still
    // follow.
    if (ProjectileEntity* projectile = Launchable(TakeProjectile(data.id, data, startPoint))) {
        ProjectileEntityData launch;
        // Keyed by the weapon in hand: a call naming another weapon cannot mix up the pools.
        launch.weaponId = data.id;
        launch.startPoint = startPoint;
        launch.maxDistance = data.GetNoPhysicDistance();
        launch.direction = direction;
        launch.weaponData = weapon->data;
        launch.ownerId = sourcePlayerID;
        launch.projectileOwnerId = character.OwnerID();
        launch.shooter = character.GetGameObject().GetHandle();
        projectile->Shoot(launch);
        // Comes after Shoot so that this end time is the last one written. Setting it to the
        // present moment makes a shot fired from inside a wall end at once instead of flying out
        // on the far side.
        if (weapon->CheckStuckInWall())
            projectile->SetLifetime(engine::Time::Get().CurrentTime());
    }

    if (data.projectile && !data.projectile->instanceEffect.name.empty()) {
        const std::string key = "InstanceEffect_" + data.id;
        const glm::vec3 muzzle = weapon->Muzzle().GetTransform().Position();
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        // A direction of no length cannot be normalized, so the effect then keeps the identity
        // rotation. The up vector must not be parallel to the direction: for a shot straight down,
        // (0, -1, 0), |y| is 1 > 0.999 and Z serves as up instead of Y.
        if (glm::length(direction) > 1e-6f)
            rotation =
                glm::quatLookAtLH(glm::normalize(direction), std::abs(glm::normalize(direction).y) > 0.999f
                                                                 ? glm::vec3(0.0f, 0.0f, 1.0f)
                                                                 : glm::vec3(0.0f, 1.0f, 0.0f));
        if (engine::GameObject* flash =
                EffectPlayback::Take(key, data.projectile->instanceEffect, muzzle, rotation)) {
            EffectPlayback::Play(*flash);
            EffectPlayback::PoolAfter(key, *flash, kMuzzleEffectSeconds);
        }
    }

    if (data.attackFx.empty()) {
        WarnOnce(data.id, "Weapon data with id: " + data.id + " has no attackFx");
        return;
    }
    engine::AudioSource* source = character.audioSource.Get();
    if (source == nullptr) {
        WarnOnce(character.GetGameObject().GetName(),
                 character.GetGameObject().GetName() + " didn't have audio source");
        return;
    }
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayWeaponSound(data, source, SoundType::Attack);
}

void ProjectileLauncher::Grenade(BaseCharacterEntity& character, glm::vec3 startPoint, glm::vec3 direction,
                                 const std::string& grenadeId) {
    // Cleared before the early returns, so a throw that finds no grenade record or no projectile
    // does not leave the character marked as throwing.
    character.isThrowingGrenade = false;
    const auto grenade = GrenadeManager::GrenadeDataCache();
    if (!grenade) {
        engine::log::Debug(kChannel, "a grenade thrown without a grenade in the catalogue");
        return;
    }
    if (grenadeId != grenade->id)
        engine::log::Debug(kChannel, "grenade {} thrown as {}", grenadeId, grenade->id);
    ProjectileEntity* projectile = Launchable(TakeProjectile(grenade->id, *grenade, startPoint));
    if (projectile == nullptr)
        return;
    if (auto* body = projectile->GetGameObject().GetComponent<engine::Rigidbody>()) {
        body->AddTorque(glm::vec3(kGrenadeSpin), engine::ForceMode::Force);
        // VelocityChange ignores the body's mass: with a unit direction and a speed of 12 the
        // grenade gains 12 units per second. The direction is not normalized here, so a longer one
        // throws harder.
        body->AddForce(direction * static_cast<float>(grenade->speed), engine::ForceMode::VelocityChange);
    }
    ProjectileEntityData launch;
    launch.weaponId = grenade->id;
    launch.startPoint = startPoint;
    // Zero leaves no straight stretch, so the grenade falls from the start of its flight.
    launch.maxDistance = 0.0f;
    launch.direction = direction;
    launch.weaponData = grenade;
    launch.ownerId = character.OwnerID();
    launch.projectileOwnerId = character.OwnerID();
    launch.shooter = character.GetGameObject().GetHandle();
    projectile->Shoot(launch);
}

} // namespace game
