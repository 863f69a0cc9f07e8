#pragma once
// The grenade every character carries, and the weapon record it is thrown as.

#include "game/data/ProjectileData.h"
#include "game/data/WeaponData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class RecordReader;

class GrenadeData {
public:
    static constexpr std::string_view kKind = "GrenadeData";

    std::string id;
    std::string title;
    int32_t damage = 0;
    float penetration = 0.0f;
    std::shared_ptr<ProjectileData> projectile;
    int32_t speed = 0;

    // A new weapon record of type Other with this grenade's id, title, damage, penetration,
    // projectile and speed.
    std::shared_ptr<WeaponData> GenerateWeaponData() const;

    void Read(RecordReader& reader);
};

} // namespace game
