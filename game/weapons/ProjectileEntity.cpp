/*
 * Flies a pooled projectile from Shoot until it goes back to its pool. Shoot copies the weapon's
 * numbers into the object, and FixedUpdate then sweeps a sphere over each physics step, adds
 * gravity after a set distance and ends the flight on a hit, on age or out of bounds. A
 * detonator's contact can end it too, through Finish. Every ending runs in the same order: impact,
 * damage and the release of trails and flight effect all need the projectile's place or its
 * children, so ReturnToPool comes last. The _flying flag keeps a parked projectile from moving or
 * going off.
 */
#include "game/weapons/ProjectileEntity.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Scripts/Manager/SettingsManager.h"
#include "game/Scripts/Util/CoroutineActions.h"
#include "game/Scripts/Util/PoolManager.h"
#include "game/characters/BaseCharacterEntity.h"
#include "game/characters/BodyPart.h"
#include "game/characters/DamageModel.h"
#include "game/data/GameDataBase.h"
#include "game/data/ProjectileData.h"
#include "game/data/WeaponData.h"
#include "game/session/FusionManager.h"
#include "game/session/RoomPlayersManager.h"
#include "game/weapons/CombatQueries.h"
#include "game/weapons/DetonatorOnCollision.h"
#include "game/weapons/EffectPlayback.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>

namespace game {
namespace {

constexpr const char* kChannel = "ProjectileEntity";
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// A rotation whose +Z points along the direction; a direction of no length gives the identity,
// since it cannot be normalized.
glm::quat LookAlong(glm::vec3 direction) {
    if (glm::length(direction) < 1e-6f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 forward = glm::normalize(direction);
    // Within about 2.6 degrees of vertical, world up is nearly parallel to forward and gives no
    // stable sideways axis, so +Z serves as up instead.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0.0f, 0.0f, 1.0f) : kUp;
    return glm::quatLookAtLH(forward, up);
}

// The direction turned up by `degrees` about its own sideways axis (the elevation capped at 90).
glm::vec3 PitchedUp(glm::vec3 direction, float degrees) {
    if (degrees == 0.0f || glm::length(direction) < 1e-6f)
        return direction;
    // The length is kept: (0, 0, 2) turned up by 30 degrees becomes about (0, 1, 1.73), still 2
    // long.
    const float length = glm::length(direction);
    const glm::vec3 unit = direction / length;
    const glm::vec2 ground(unit.x, unit.z);
    if (glm::length(ground) < 1e-6f)
        return direction; // straight up or down: no sideways axis
    const glm::vec2 heading = glm::normalize(ground);
    // The inner clamp guards asin against a component that rounding pushed just past 1. The outer
    // one stops the turn at vertical: an elevation of 80 degrees turned up by 30 ends at 90 and
    // does not tip over backwards.
    const float elevation = std::clamp(std::asin(std::clamp(unit.y, -1.0f, 1.0f)) + glm::radians(degrees),
                                       -glm::half_pi<float>(), glm::half_pi<float>());
    return length *
           glm::vec3(heading.x * std::cos(elevation), std::sin(elevation), heading.y * std::cos(elevation));
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The length is tested as well as the components, because very large finite components can still
// overflow to an infinite length.
bool Flies(glm::vec3 direction) {
    const float length = Finite(direction) ? glm::length(direction) : 0.0f;
    return std::isfinite(length) && length > 1e-6f;
}

// The pool key `prefix` + `id`, kept in `key`: rebuilt only when it changes, so a projectile that
// keeps flying for the same weapon builds no string per shot.
const std::string& Key(std::string& key, std::string_view prefix, std::string_view id) {
    // The sizes are compared first, which settles most changes cheaply and also ensures that the
    // prefix and the id together cover the whole key.
    if (key.size() != prefix.size() + id.size() || key.compare(0, prefix.size(), prefix) != 0 ||
        key.compare(prefix.size(), std::string::npos, id) != 0) {
        key.assign(prefix);
        key.append(id);
    }
    return key;
}

} // namespace

QUARRION_REGISTER_COMPONENT(ProjectileEntity)

void ProjectileEntity::Awake() {
    // The layer is what the collision rules for projectiles go by, so it is set before the first
    // flight.
    GetGameObject().SetLayer(kLayer);
    if (auto* body = GetGameObject().GetComponent<engine::Rigidbody>())
        _rigidbody = body->GetHandleAs<engine::Rigidbody>();
    if (auto* sphere = GetGameObject().GetComponent<engine::SphereCollider>())
        _sphereCollider = sphere->GetHandleAs<engine::SphereCollider>();
    if (auto* source = GetGameObject().GetComponent<engine::AudioSource>())
        _audioSource = source->GetHandleAs<engine::AudioSource>();
    // The collider's radius, where there is one, replaces the value held so far, so the sweep in
    // FixedUpdate has the size of the collider.
    if (const engine::SphereCollider* sphere = _sphereCollider.Get())
        _projectileRadius = sphere->Radius();
    // The finite test is needed besides the comparison: NaN <= 0 is false, so NaN would otherwise
    // get through to the sphere cast.
    if (!std::isfinite(_projectileRadius) || _projectileRadius <= 0.0f) {
        engine::log::Warning(kChannel, "{}: projectile radius {} is not a positive size; {} is used",
                             GetGameObject().GetName(), _projectileRadius, kDefaultRadius);
        _projectileRadius = kDefaultRadius;
    }
    // The template's own trails (a flight effect attached later is not one of them).
    for (engine::ParticleSystem* system :
         GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // A system on the projectile's own object cannot be detached from it, so it is not kept as
        // a trail.
        if (&system->GetGameObject() == &GetGameObject())
            continue;
        // Trails are known by name alone, and the match is case-sensitive: a child named
        // "SmokeTrail" counts, one named "smoketrail" does not.
        if (system->GetGameObject().GetName().find("Trail") == std::string::npos)
            continue;
        _trails.push_back(Trail{system->GetHandleAs<engine::ParticleSystem>(), {}, glm::vec3(0.0f)});
    }
}

void ProjectileEntity::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("radius", _projectileRadius);
}

// Decides whether this machine reports the damage of a shot: the local player's machine for that
// player's own shots, the host for those of bots. On other machines the projectile still flies and
// shows its effects, but deals nothing. The test for ownerId >= 0 keeps an unset owner of -1 from
// matching a local id that is negative too.
bool ProjectileEntity::DealsDamageHere(int32_t ownerId) {
    if (ownerId == BaseCharacterEntity::LocalPlayerId() && ownerId >= 0)
        return true;
    RoomPlayersManager* roster = RoomPlayersManager::Existing();
    const RoomPlayersManager::Player* entry = roster != nullptr ? roster->GetPlayerByID(ownerId) : nullptr;
    return entry != nullptr && entry->isBot && FusionManager::HasInstance() &&
           FusionManager::Existing()->IsHost();
}

// Starts a flight on a fresh or reused object. Whatever the last flight left behind has to be
// overwritten here, since Awake does not run again for an object taken from the pool.
void ProjectileEntity::Shoot(const ProjectileEntityData& data) {
    // Without a direction to fly along (not a number, endless, or none at all) a projectile would
    // hang where it starts until its lifetime, which for a bullet is days: it goes back at once.
    if (!Flies(data.direction) || !Finite(data.startPoint) || !data.weaponData ||
        !data.weaponData->projectile) {
        // ReturnToPool builds its key from _id, so the id is set even for a shot that never flies;
        // otherwise the object would be parked under its previous weapon.
        _id = data.weaponId;
        ReturnToPool();
        return;
    }
    const WeaponData& weapon = *data.weaponData;
    _weaponData = data.weaponData;
    _projectileData = weapon.projectile;
    _isDetonateOnCollision = weapon.IsDetonateOnCollision();
    _damageArea = weapon.GetDamageArea();
    // An absolute time, not a duration: a lifetime of 5 started at 120 ends the flight after 125.
    // The sum is made in double so that a long running clock does not round it.
    _lifeTime = engine::Time::Get().CurrentTime() + static_cast<double>(weapon.GetLifetime());
    _maxNoGravityDistance = weapon.GetNoPhysicDistance();
    _shootAngle = weapon.GetShootAngle();
    _crossedDistance = 0.0f;
    _id = data.weaponId;
    _startPoint = data.startPoint;
    // The weapon's angle is added to the aim here, once, so the rotation and the velocity below
    // both follow the raised direction.
    _direction = PitchedUp(data.direction, _shootAngle);

    _speed = static_cast<float>(weapon.speed);
    _damage = weapon.damage;
    _penetration = weapon.penetration;
    _projectileOwnerId = data.projectileOwnerId;
    _shooter = data.shooter;
    const glm::quat rotation = LookAlong(_direction);
    GetGameObject().GetTransform().SetPosition(data.startPoint);
    GetGameObject().GetTransform().SetRotation(rotation);
    // Only the heading of the direction counts, not its length: (0, 0, 2) at speed 50 gives (0, 0,
    // 50).
    _velocity = (glm::length(_direction) > 1e-6f ? glm::normalize(_direction) : _direction) * _speed;
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->MovePosition(data.startPoint);
        body->MoveRotation(rotation);
        // The engine's gravity stays off for the whole flight because FixedUpdate adds it by hand
        // once the flat stretch is over; with both, the projectile would fall twice as fast.
        body->SetUseGravity(false);
        body->SetVelocity(_velocity);
    }
    _flying = true;

    const ProjectileData& record = *_projectileData;
    if (engine::AudioSource* source = _audioSource.Get()) {
        if (!record.projectileSound.name.empty()) {
            // The flight's own sound (a rocket's roar) goes with it until it ends.
            source->SetClip(engine::AudioClip::Load(record.projectileSound.name));
            source->SetVolume(SettingsManager::GetSoundVolume(0.5f));
            source->Play();
        }
        if (!record.instanceSound.name.empty())
            source->PlayOneShot(engine::AudioClip::Load(record.instanceSound.name),
                                SettingsManager::GetSoundVolume(0.5f));
    }

    // The effect is made a child of the projectile so that it travels along; ReleaseFlightEffect
    // has to unhook it before the projectile is parked.
    if (engine::GameObject* flight =
            EffectPlayback::Take(Key(_flightKey, "ProjectileParticle_", record.id), record.projectileEffect,
                                 data.startPoint, rotation, &GetGameObject().GetTransform())) {
        flight->SetActive(true);
        EffectPlayback::Play(*flight);
        _projectileParticle = flight->GetHandle();
    }
    ResetTrails();

    if (record.isDetonateOnCollision) {
        auto* detonator = GetGameObject().GetComponent<DetonatorOnCollision>();
        // The component stays on the object when it is pooled, so later flights find it and only
        // reset its state.
        if (detonator == nullptr)
            detonator = &GetGameObject().AddComponent<DetonatorOnCollision>();
        detonator->ownerId = _projectileOwnerId;
        detonator->isBlowed = false;
        // Without this a listener from an earlier flight would run next to the new one.
        detonator->RemoveAllListeners();
        auto self = GetHandleAs<ProjectileEntity>();
        // The listener holds a handle, not `this`, and checks _flying, so a contact that arrives
        // after the flight has ended does nothing.
        detonator->AddListener([self] {
            ProjectileEntity* projectile = self.Get();
            if (projectile == nullptr || !projectile->_flying)
                return;
            projectile->Finish(kUp, true);
        });
    }
}

// One physics step: measure the distance, bend the path, end an expired flight, then sweep the
// stretch ahead for a hit.
void ProjectileEntity::FixedUpdate() {
    if (!_flying)
        return;
    const float dt = engine::Time::Get().FixedDeltaTime();
    engine::Rigidbody* body = _rigidbody.Get();
    // The body's velocity is read back, so a change the physics made since the last step is taken
    // into account.
    glm::vec3 velocity = body != nullptr ? body->Velocity() : _velocity;
    const float speed = glm::length(velocity);
    _crossedDistance += speed * dt;
    // At speed 100 and a step of 0.02 each step adds 2 to the distance, so a flat stretch of 50
    // lasts about 25 steps before gravity starts to act.
    if (_crossedDistance > _maxNoGravityDistance) {
        velocity += engine::Physics::Gravity() * dt;
        if (body != nullptr)
            body->SetVelocity(velocity);
    }
    _velocity = velocity;

    const glm::vec3 position = GetGameObject().GetTransform().Position();
    // These limits end a flight that never meets anything; the impact then faces up, as there is
    // no surface to take a normal from.
    if (engine::Time::Get().CurrentTime() > _lifeTime || position.y < kLowestHeight ||
        _crossedDistance > kLongestFlight) {
        Finish(kUp, true);
        return;
    }

    // The sweep is as long as the way covered in this step, 2 units at speed 100 and a step of
    // 0.02, so a fast projectile cannot jump over a thin wall between two positions. A zero step
    // is skipped because its velocity cannot be normalized.
    const float step = glm::length(velocity) * dt;
    engine::RaycastHit hit;
    if (step > 0.0f && engine::Physics::SphereCast(position, _projectileRadius, glm::normalize(velocity), hit,
                                                   step, CombatQueries::ShotMask(),
                                                   engine::QueryTriggerInteraction::Ignore, _shooter.Get())) {
        // The projectile is moved to the contact and lifted a little off the surface, since the
        // impact effect and the blast both start from its position.
        GetGameObject().GetTransform().SetPosition(hit.point + hit.normal * kContactLift);
        engine::GameObject* struck = hit.gameObject.Get();
        const bool onBody = struck != nullptr && struck->CompareTag(BodyPart::kTag);
        const bool bullet =
            _projectileData && _projectileData->type == ProjectileData::ProjectileType::Bullet;
        // A bullet that strikes a body shows no surface impact; other types show it on bodies as
        // well.
        if (!(bullet && onBody))
            Impact(hit.normal);
        DeattachTrails();
        ReleaseFlightEffect();
        // With a damage area the blast does all the damage, even to the character struck directly,
        // so a direct hit is not counted twice.
        if (_damageArea > 0.0f)
            MakeBlowDamage();
        else if (onBody && DealsDamageHere(_projectileOwnerId))
            HitBodyPart(*struck, hit.point);
        ReturnToPool();
        return;
    }
    // With a rigidbody the physics moves the object; without one it has to be moved here.
    if (body == nullptr)
        GetGameObject().GetTransform().SetPosition(position + velocity * dt);
}

// Ends a flight that has no sweep hit to work from: by age, by limits or by the detonator. There
// is no struck body part, so only the blast can deal damage.
void ProjectileEntity::Finish(glm::vec3 normal, bool showImpact) {
    if (showImpact)
        Impact(normal);
    if (_damageArea > 0.0f)
        MakeBlowDamage();
    DeattachTrails();
    ReleaseFlightEffect();
    ReturnToPool();
}

// Turns a hit on a zone into damage: the zone's type, the character's defense there and the
// weapon's penetration give a multiplier, which DamageModel applies to the weapon's base damage.
void ProjectileEntity::HitBodyPart(engine::GameObject& struck, glm::vec3 point) {
    const BodyPart* part = struck.GetComponent<BodyPart>();
    BaseCharacterEntity* character = part != nullptr ? part->character.Get() : nullptr;
    if (character == nullptr || !_weaponData) {
        engine::log::Debug(kChannel, "a hit on a body part without its character");
        return;
    }
    if (character->OwnerID() == _projectileOwnerId)
        return; // no hits on oneself
    const float multiplier = GameDataBase::Instance().CalculateDamageMultiplier(
        part->bodyType, character->GetPartDefense(part->bodyType), _penetration);
    const int32_t damage = DamageModel::HitDamage(_weaponData->damage, multiplier);
    character->CallAddDamage(_projectileOwnerId, damage, _velocity, point);
}

// Deals the blast around the projectile's present position, so it has to run before the object
// goes back to its pool. It measures to each character's origin and makes no test for walls in
// between.
void ProjectileEntity::MakeBlowDamage() {
    if (!DealsDamageHere(_projectileOwnerId) || !_weaponData || !_projectileData)
        return;
    RoomPlayersManager* roster = RoomPlayersManager::Existing();
    if (roster == nullptr)
        return;
    const glm::vec3 centre = GetGameObject().GetTransform().Position();
    const bool grenade = _projectileData->type == ProjectileData::ProjectileType::Grenade;
    // The blast may kill and so change the roster's characters: walk a copy of the handles.
    std::vector<engine::Handle<BaseCharacterEntity>> characters;
    for (const RoomPlayersManager::Player& entry : roster->players)
        characters.push_back(entry.baseEntity);
    for (const auto& handle : characters) {
        BaseCharacterEntity* character = handle.Get();
        // Looked up anew on each turn, since an earlier hit in this same loop may have killed or
        // removed the character.
        if (character == nullptr || character->isDead)
            continue;
        const glm::vec3 position = character->GetGameObject().GetTransform().Position();
        const float distance = glm::distance(position, centre);
        // The edge is excluded: with an area of 5, a character at 4.9 is hit and one at exactly 5
        // is not.
        if (distance >= _damageArea)
            continue;
        const int32_t damage = _weaponData->GetDamageBasedOnCurve(*character, distance);
        // A unit vector from the blast to the character: an offset of (3, 0, 4) at distance 5
        // gives (0.6, 0, 0.8). At distance zero there is no such direction, so the push goes
        // straight up.
        const glm::vec3 away = distance > 1e-6f ? (position - centre) / distance : kUp;
        character->CallAddExplosionDamage(_projectileOwnerId, damage,
                                          away * _projectileData->ragdollKnockback, grenade);
    }
}

void ProjectileEntity::Impact(glm::vec3 normal) {
    if (!_projectileData)
        return;
    const ProjectileData& record = *_projectileData;
    const glm::vec3 position = GetGameObject().GetTransform().Position();
    // Effects spray along their +Z: out of the surface.
    const glm::quat rotation = LookAlong(normal);
    const std::string& key = Key(_impactKey, "Impact_", record.id);
    engine::GameObject* effect = EffectPlayback::Take(key, record.impactEffect, position, rotation);
    if (effect == nullptr)
        return;
    EffectPlayback::Play(*effect);
    auto* source = effect->GetComponent<engine::AudioSource>();
    // The added source stays on the effect when it is pooled, so it is set up only the first time.
    if (source == nullptr) {
        // Effect templates carry no sound of their own: the impact brings it, placed in the world.
        source = &effect->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        engine::AudioSpatialSettings spatial;
        spatial.spatialBlend = 1.0f;
        spatial.minDistance = 2.0f;
        spatial.maxDistance = 120.0f;
        source->SetSpatial(spatial);
    }
    // The pool key holds the record's id, so a reused effect comes from the same record and its
    // clip can be kept.
    if (!source->Clip() && !record.impactSound.name.empty())
        source->SetClip(engine::AudioClip::Load(record.impactSound.name));
    if (record.impactSound.name.empty()) {
        // Static, so a record without a sound is reported once and not at every impact.
        static std::set<std::string> reported;
        if (reported.insert(record.id).second)
            engine::log::Warning(kChannel, "ProjectileData with id: {} didn't have impact sound!", record.id);
    } else {
        const float volume = SettingsManager::GetSoundVolume(0.5f);
        source->SetVolume(volume);
        if (volume > 0.0f)
            source->Play();
        else
            source->Stop();
    }
    EffectPlayback::PoolAfter(key, *effect, kEffectSeconds);
}

// Wipes what the trails still show from the last flight and keeps them from emitting until one
// fixed step later, so that the jump from the parked place to the new start is not drawn as a
// streak.
void ProjectileEntity::ResetTrails() {
    if (_trails.empty())
        return; // a bullet's: nothing to restart
    for (const Trail& trail : _trails)
        if (engine::ParticleSystem* system = trail.system.Get()) {
            system->Clear();
            system->SetEmissionEnabled(false);
        }
    // The lambda captures nothing and takes the handles as a parameter: parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the first
    // co_await.
    engine::StartRoutine(*this,
                         [](std::vector<engine::Handle<engine::ParticleSystem>> systems) -> engine::Routine {
                             co_await engine::FixedStep();
                             for (const auto& handle : systems)
                                 if (engine::ParticleSystem* system = handle.Get()) {
                                     system->SetEmissionEnabled(true);
                                     system->Play();
                                 }
                         }([this] {
                             std::vector<engine::Handle<engine::ParticleSystem>> systems;
                             for (const Trail& trail : _trails)
                                 systems.push_back(trail.system);
                             return systems;
                         }()));
}

// Leaves the trails in the world so that they do not vanish with the parked projectile, and hooks
// them back on after kEffectSeconds.
void ProjectileEntity::DeattachTrails() {
    for (Trail& trail : _trails) {
        engine::ParticleSystem* system = trail.system.Get();
        if (system == nullptr)
            continue;
        engine::Transform& transform = system->GetGameObject().GetTransform();
        // A trail still loose from an earlier ending is skipped, so its saved parent is not
        // overwritten.
        if (transform.GetParent() == nullptr)
            continue;
        // The parent and the local position are saved before the unhooking, which changes both.
        trail.parent = transform.GetParent()->GetGameObject().GetHandle();
        trail.localPosition = transform.LocalPosition();
        transform.SetParent(nullptr, true);
        system->SetEmissionEnabled(false); // what it left behind fades where it is
        auto systemHandle = trail.system;
        auto parent = trail.parent;
        const glm::vec3 local = trail.localPosition;
        // The values are copied into the action, which therefore does not depend on the _trails
        // entry while it waits.
        CoroutineActions::ExecuteAction(kEffectSeconds, [systemHandle, parent, local] {
            engine::ParticleSystem* again = systemHandle.Get();
            engine::GameObject* home = parent.Get();
            if (again == nullptr || home == nullptr)
                return;
            engine::Transform& t = again->GetGameObject().GetTransform();
            // The world pose is not kept this time: the trail has to return to its place on the
            // projectile, wherever that is now.
            t.SetParent(&home->GetTransform(), false);
            t.SetLocalPosition(local);
        });
    }
}

void ProjectileEntity::ReleaseFlightEffect() {
    engine::GameObject* flight = _projectileParticle.Get();
    // The handle is cleared first, so a second call finds no effect and cannot park the same one
    // twice.
    _projectileParticle = {};
    if (flight == nullptr || !_projectileData)
        return;
    flight->GetTransform().SetParent(nullptr, true);
    // It stays where the flight ended: the stretch flown in this step is still drawn once (a shot
    // that strikes within its first step shows its tracer too), then it stops and what it left fades
    // until it goes back to its pool.
    auto systems = flight->GetComponentsInChildren<engine::ParticleSystem>();
    // Handles, because the systems may be destroyed before the end of the frame.
    std::vector<engine::Handle<engine::ParticleSystem>> handles;
    for (engine::ParticleSystem* system : systems)
        handles.push_back(system->GetHandleAs<engine::ParticleSystem>());
    engine::StartRoutine([](std::vector<engine::Handle<engine::ParticleSystem>> stopping) -> engine::Routine {
        co_await engine::EndOfFrame();
        for (const auto& handle : stopping)
            if (engine::ParticleSystem* system = handle.Get())
                system->Stop();
    }(std::move(handles)));
    // The key is built just as in Shoot, so the effect returns to the pool it is taken from.
    EffectPlayback::PoolAfter(Key(_flightKey, "ProjectileParticle_", _projectileData->id), *flight,
                              kEffectSeconds);
}

// The last step of every ending. Clearing _flying stops FixedUpdate and turns away late detonator
// contacts.
void ProjectileEntity::ReturnToPool() {
    _flying = false;
    // This may run from inside one of these listeners; Touch walks a copy of the list, so clearing
    // it here does not disturb that loop.
    if (auto* detonator = GetGameObject().GetComponent<DetonatorOnCollision>())
        detonator->RemoveAllListeners();
    if (engine::Rigidbody* body = _rigidbody.Get())
        body->SetVelocity(glm::vec3(0.0f));
    PoolManager::Instance().Pool(Key(_poolKey, "Projectile_", _id), GetGameObject());
}

} // namespace game
