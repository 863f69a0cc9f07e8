/*
 * Reads the grenade record and turns it into a weapon record, so that a throw can be handled as a
 * weapon.
 */
#include "game/data/GrenadeData.h"

#include "game/data/RecordLoader.h"

namespace game {

std::shared_ptr<WeaponData> GrenadeData::GenerateWeaponData() const {
    auto weapon = std::make_shared<WeaponData>();
    weapon->id = id;
    weapon->title = title;
    weapon->damage = damage;
    weapon->penetration = penetration;
    // The projectile record is shared with the grenade, not cloned; fields not set here keep
    // WeaponData's defaults.
    weapon->projectile = projectile;
    weapon->speed = speed;
    weapon->type = WeaponData::WeaponType::Other;
    return weapon;
}

void GrenadeData::Read(RecordReader& reader) {
    reader.Field("id", id);
    reader.Field("title", title);
    reader.Field("damage", damage);
    reader.Field("penetration", penetration);
    reader.Reference("projectile", projectile);
    reader.Field("speed", speed);
}

} // namespace game
