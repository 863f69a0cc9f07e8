#pragma once
// Projectile templates: bullets (small bright slugs), rockets and the hand grenade (also the model a
// thrown grenade shows). The root carries an AudioSource and the ProjectileEntity (with its
// "radius") on layer 10 ("Projectile"); rockets and grenades also a Rigidbody and a SphereCollider
// (bullets fly by their own sweeps and need no body). Its children are the visible "Model" and,
// for rockets, grenades and records that name a trail effect, a smoke trail whose name ends in
// "Trail". +Z is the direction of flight.

#include "tools/model-gen/BoxModel.h"
#include "tools/model-gen/Catalogue.h"
#include "tools/model-gen/EffectTemplates.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace modelgen {

enum class ProjectileKind { Bullet, Rocket, Grenade };

struct ProjectileModel {
    ProjectileKind kind = ProjectileKind::Bullet;
    bool knownType = true; // false: the record's "type" is none of Bullet, Missile, Grenade
    BoxModel boxes;
    float mass = 0.05f;
    float radius = 0.05f;
    bool isTrigger = true;
    std::string trailName; // empty: no trail
    EffectSpec trail;
};

inline constexpr int kProjectileLayer = 10;

ProjectileModel BuildProjectileModel(const ModelRequest& request);
nlohmann::json ProjectileTemplate(const ModelRequest& request, const ProjectileModel& model);

} // namespace modelgen
