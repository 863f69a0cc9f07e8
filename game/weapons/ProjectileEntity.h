#pragma once
// A flying projectile: bullet, missile or grenade. Every peer flies its own copy of every shot for
// the visuals; each physics step it moves on (straight for the weapon's distance, then falling),
// sweeps its sphere along the way against the world and the hit zones, and ends at the first
// contact, when its lifetime has passed, below y -40 or after 500 units of flight. Only one peer
// turns a contact into damage: the shooter's own (the host for a bot's projectile). Bullets hurt
// the body part they strike; missiles and grenades explode and hurt everyone within their blast.
//
// A bullet's template carries no Rigidbody or SphereCollider: it moves its transform itself and
// sweeps a sphere of its saved "radius". Rockets and grenades keep a body (a grenade bounces, a
// rocket goes off on its collider's contact); their collider's radius is the sweeps' radius.
//
// Projectile objects are pooled under "Projectile_" + weapon id; their flight effects under
// "ProjectileParticle_" + projectile id, impacts under "Impact_" + projectile id.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/weapons/ProjectileEntityData.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Rigidbody;
class SphereCollider;
class Transform;
} // namespace engine

namespace game {

class ProjectileData;
class WeaponData;

class ProjectileEntity : public engine::Component {
public:
    static constexpr float kLowestHeight = -40.0f;
    static constexpr float kLongestFlight = 500.0f;
    static constexpr float kContactLift = 0.15f; // out of the surface, where it ends
    static constexpr float kEffectSeconds = 1.0f;
    static constexpr int kLayer = 10;
    static constexpr float kDefaultRadius = 0.05f;

    // Launches it; without a direction to fly along (not a number, endless or of no length) or
    // from a start that is not finite it goes straight back to its pool.
    void Shoot(const ProjectileEntityData& entityData);
    void SetLifetime(double lifetime) { _lifeTime = lifetime; }
    void MakeBlowDamage();
    void Impact(glm::vec3 normal);
    void DeattachTrails();
    void ResetTrails();

    // Does this peer turn contacts of a projectile owned by `ownerId` into damage? The owner's own
    // peer does; for a bot's projectile, the host.
    static bool DealsDamageHere(int32_t ownerId);

    const std::string& Id() const { return _id; }
    float CrossedDistance() const { return _crossedDistance; }
    double Lifetime() const { return _lifeTime; }
    glm::vec3 Direction() const { return _direction; }
    bool IsFlying() const { return _flying; }

    std::string_view TypeName() const override { return "ProjectileEntity"; }

    // The sphere its sweeps use: its SphereCollider's radius when it has one, else its own saved
    // "radius" (a bullet flies without a body or collider).
    float Radius() const { return _projectileRadius; }
    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    struct Trail {
        engine::Handle<engine::ParticleSystem> system;
        engine::Handle<engine::GameObject> parent;
        glm::vec3 localPosition{0.0f};
    };

    void Finish(glm::vec3 normal, bool showImpact);
    void HitBodyPart(engine::GameObject& struck, glm::vec3 point);
    void ReleaseFlightEffect();
    void ReturnToPool();

    std::shared_ptr<const ProjectileData> _projectileData;
    engine::Handle<engine::GameObject> _projectileParticle;
    std::string _id;
    std::string _poolKey, _flightKey, _impactKey; // its pools' names, kept from shot to shot
    engine::Handle<engine::Rigidbody> _rigidbody;
    engine::Handle<engine::SphereCollider> _sphereCollider;
    engine::Handle<engine::AudioSource> _audioSource;
    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
    double _lifeTime = 0.0;
    float _damageArea = -1.0f;
    float _projectileRadius = kDefaultRadius;
    float _speed = 0.0f;
    float _penetration = 0.0f;
    float _maxNoGravityDistance = 0.0f;
    float _shootAngle = 0.0f;
    float _crossedDistance = 0.0f;
    int32_t _projectileOwnerId = -1;
    int32_t _damage = 0;
    bool _isDetonateOnCollision = false;
    glm::vec3 _startPoint{0.0f};
    std::shared_ptr<const WeaponData> _weaponData;
    std::vector<Trail> _trails;
    engine::Handle<engine::GameObject> _shooter;
    bool _flying = false;
    glm::vec3 _velocity{0.0f}; // the flight's own velocity (the body may be slowed by contacts)
};

} // namespace game
