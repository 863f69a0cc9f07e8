/*
 * Answers questions about a weapon record: its description, whether it is equipped, how its shots
 * behave and what its blast does. The equipped weapon is kept by WeaponManager as one id per
 * weapon type, so equipping and IsEquipped go through there. The ballistic getters branch on the
 * projectile, and their fallbacks cover weapons without one.
 */
#include "game/data/WeaponData.h"

#include "engine/core/Log.h"
#include "game/Scripts/Localization/CompositeFormat.h"
#include "game/Scripts/Manager/WeaponManager.h"
#include "game/data/GameDataBase.h"
#include "game/data/ItemPreview.h"
#include "game/data/RecordLoader.h"

#include <cmath>

namespace game {

namespace {

std::string FormatText(std::string_view format, std::initializer_list<FormatArgument> args) {
    // A span cannot be made from an initializer_list directly here, hence the pointer and size. It
    // only borrows the arguments, which live until the caller's full expression ends.
    return CompositeFormat::Format(format, std::span<const FormatArgument>(args.begin(), args.size()))
        .value_or(std::string());
}

} // namespace

std::vector<std::string> WeaponData::GetDescription() const {
    return {FormatText("{0}", {damage}), FormatText("{0}/{1}", {maxAmmo, maxReserveAmmo}),
            FormatText("{0}", {fireRate}), FormatText("{0}", {distance})};
}

void WeaponData::Equip() {
    // The id is stored under the weapon's type, so equipping one replaces the former choice of
    // that type and leaves other types alone.
    WeaponManager::SavePlayerWeaponID(type, id);
    ChangeStatus();
}

bool WeaponData::IsEquipped() const {
    return WeaponManager::GetPlayerWeaponID(type) == id;
}

void WeaponData::SelectInArsenalItem() {
    if (ItemPreview* preview = ItemPreview::Current())
        preview->ShowArsenalWeapon(weaponPrefab);
}

void WeaponData::UnEquip() {
    WeaponManager::SavePlayerWeaponID(type, "");
    ChangeStatus();
}

bool WeaponData::IsDetonateOnCollision() const {
    if (projectile == nullptr)
        return false;
    // For bullets the record's flag is not consulted; it decides for the other projectile types
    // only.
    if (projectile->type == ProjectileData::ProjectileType::Bullet)
        return true;
    return projectile->isDetonateOnCollision;
}

float WeaponData::GetDamageArea() const {
    if (projectile == nullptr || projectile->type == ProjectileData::ProjectileType::Bullet)
        return -1.0f;
    return projectile->damageArea;
}

float WeaponData::GetLifetime() const {
    // A weapon without a projectile gets the bullet's lifetime too.
    if (projectile == nullptr || projectile->type == ProjectileData::ProjectileType::Bullet)
        return kBulletLifetime;
    return projectile->lifeTime;
}

float WeaponData::GetShootAngle() const {
    if (projectile != nullptr && projectile->type == ProjectileData::ProjectileType::Grenade)
        return projectile->throwAngle;
    return 0.0f;
}

float WeaponData::RagdollKnockback() const {
    return projectile != nullptr ? projectile->ragdollKnockback : 0.0f;
}

int32_t WeaponData::GetDamageBasedOnCurve(const ICharacterDefense& character, float distanceToTarget) const {
    if (projectile == nullptr)
        return 0;
    if (projectile->type == ProjectileData::ProjectileType::Bullet) {
        engine::log::Error("data", "{}: GetDamageBasedOnCurve() is not implemented for bullets", id);
        return 0;
    }
    const float area = projectile->damageArea;
    // The comparisons are negated so that NaN fails them as well. A positive area also keeps the
    // division below from dividing by zero.
    if (!(area > 0.0f) || !(distanceToTarget <= area))
        return 0;
    // The curve is read at the distance as a share of the radius: 2 units away in a radius of 8
    // reads it at 0.25.
    const float factor = projectile->damageCurve.Evaluate(distanceToTarget / area);
    const float multiplier = GameDataBase::Instance().GetBlowDamageMultiplier(character, penetration);
    // A factor of 0.5, damage 100 and a multiplier of 0.8 give 40.
    const float blast = factor * static_cast<float>(damage) * multiplier;
    const float rounded = std::nearbyint(blast); // halves go to the even neighbour
    if (!std::isfinite(rounded))
        return 0;
    // 2147483520 is the largest float below 2^31; converting anything greater to int32_t would be
    // undefined behaviour.
    if (rounded >= 2147483520.0f)
        return 2147483520;
    // The lowest int32_t is written as a subtraction because the literal 2147483648 does not fit
    // an int.
    if (rounded <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int32_t>(rounded);
}

void WeaponData::Read(RecordReader& reader) {
    GameItemData::Read(reader);
    reader.Field("weaponPrefab", weaponPrefab);
    reader.Field("type", type);
    reader.Field("damage", damage);
    reader.Field("distance", distance);
    reader.Field("fireRate", fireRate);
    reader.Field("penetration", penetration);
    reader.Reference("projectile", projectile);
    reader.Field("speed", speed);
    reader.Field("zoom", zoom);
    reader.Field("scopeSprite", scopeSprite);
    reader.Field("reloadDuration", reloadDuration);
    reader.Field("unlimitAmmo", unlimitAmmo);
    reader.Field("maxAmmo", maxAmmo);
    reader.Field("maxReserveAmmo", maxReserveAmmo);
    reader.Field("recoil", recoil);
    reader.Field("spread", spread);
    reader.Field("attackFx", attackFx);
    reader.Field("changeFx", changeFx);
    reader.Field("clipOutFx", clipOutFx);
    reader.Field("clipInFx", clipInFx);
    reader.Field("emptyFx", emptyFx);
    reader.Field("zoomFx", zoomFx);
}

} // namespace game
