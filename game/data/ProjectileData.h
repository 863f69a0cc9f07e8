#pragma once
// What a ranged weapon or a grenade launches: bullet, missile or grenade, its blast and its
// effects.

#include "engine/core/FieldVisitor.h"
#include "game/data/AnimationCurve.h"
#include "game/data/EnumText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class RecordReader;

class ProjectileData {
public:
    enum class ProjectileType : int32_t { Bullet = 0, Missile = 1, Grenade = 2 };

    static constexpr std::string_view kKind = "ProjectileData";

    std::string id;
    float lifeTime = 0.0f; // seconds until a missile or grenade ends by itself
    bool isDetonateOnCollision = false;
    float damageArea = 0.0f;    // blast radius
    AnimationCurve damageCurve; // blast factor over distance / damageArea
    float throwAngle = 0.0f;    // grenades: launch turned up by this many degrees
    float ragdollKnockback = 0.0f;
    ProjectileType type = ProjectileType::Bullet;
    engine::ResourceRef model;
    engine::ResourceRef instanceEffect;
    engine::ResourceRef projectileEffect;
    engine::ResourceRef impactEffect;
    engine::ResourceRef instanceSound;
    engine::ResourceRef projectileSound;
    engine::ResourceRef impactSound;

    // Which fields matter, for editing tools.
    bool IsShowDetonateOnCollision() const { return type != ProjectileType::Bullet; }
    bool IsShowDamageArea() const { return type != ProjectileType::Bullet; }
    bool IsShowThrowAngle() const { return type == ProjectileType::Grenade; }

    void Read(RecordReader& reader);
};

template <> struct EnumText<ProjectileData::ProjectileType> {
    static constexpr std::array<std::string_view, 3> names{"Bullet", "Missile", "Grenade"};
};

} // namespace game
