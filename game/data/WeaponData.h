#pragma once
// A weapon of one of the five slots (or, built from the grenade record, the grenade): its model,
// damage, reach, fire rate, ammunition, aiming, sounds and what it fires.

#include "engine/core/FieldVisitor.h"
#include "game/data/EnumText.h"
#include "game/data/GameItemData.h"
#include "game/data/ProjectileData.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ICharacterDefense;
class RecordReader;

class WeaponData : public GameItemData {
public:
    enum class WeaponType : int32_t {
        Melee = 0,
        Pistols = 1,
        AssaultRifle = 2,
        SniperRifle = 3,
        RocketLauncher = 4,
        Other = 5,
    };

    static constexpr std::string_view kKind = "WeaponData";
    // How long a bullet flies when nothing stops it, in seconds.
    static constexpr float kBulletLifetime = 600000.0f;

    engine::ResourceRef weaponPrefab;
    WeaponType type = WeaponType::Melee;
    int32_t damage = 0;
    float fireRate = 0.0f; // seconds between attacks
    float penetration = 0.0f;
    std::shared_ptr<ProjectileData> projectile; // none for melee weapons
    int32_t speed = 0;
    float zoom = 1.0f;
    engine::ResourceRef scopeSprite;
    float reloadDuration = 0.0f;
    bool unlimitAmmo = false;
    int32_t maxAmmo = 0;
    int32_t maxReserveAmmo = 0;
    glm::vec2 recoil{0.0f, 0.0f};
    glm::vec2 spread{0.0f, 0.0f};
    std::vector<engine::ResourceRef> attackFx;
    engine::ResourceRef changeFx;
    engine::ResourceRef clipOutFx;
    engine::ResourceRef clipInFx;
    engine::ResourceRef emptyFx;
    engine::ResourceRef zoomFx;

    std::string GetTitle() const override { return title; }
    // Damage "{0}", magazine and reserve "{0}/{1}", fire rate "{0}", distance "{0}".
    std::vector<std::string> GetDescription() const override;
    void Equip() override;
    bool IsEquipped() const override;
    void SelectInArsenalItem() override;
    void UnEquip() override;

    bool IsDetonateOnCollision() const;
    // The blast radius of a missile or grenade; -1 without a projectile and for bullets.
    float GetDamageArea() const;
    float GetLifetime() const;
    float GetNoPhysicDistance() const { return static_cast<float>(distance); }
    void SetDistance(int32_t value) { distance = value; }
    float GetShootAngle() const;
    float RagdollKnockback() const;
    // Blast damage to `character` at distanceToTarget from the blast; 0 outside the blast, without
    // a projectile, and for bullets (which have no blast; asking is logged as a programming error).
    int32_t GetDamageBasedOnCurve(const ICharacterDefense& character, float distanceToTarget) const;

    void Read(RecordReader& reader);

private:
    int32_t distance = 0;
};

template <> struct EnumText<WeaponData::WeaponType> {
    static constexpr std::array<std::string_view, 6> names{"Melee",       "Pistols",        "AssaultRifle",
                                                           "SniperRifle", "RocketLauncher", "Other"};
};

} // namespace game
