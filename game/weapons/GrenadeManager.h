#pragma once
// The grenade throw every character has: a wind-up of kWindUpSeconds with the weapon's fire blocked
// for kFireBlockSeconds, then the release along the view (a player) or the shot direction (a bot).
// Changing weapons or dying during the wind-up calls the throw off and gives the grenade back.

#include <memory>

namespace game {

class BaseCharacterEntity;
class WeaponData;

class GrenadeManager {
public:
    static constexpr float kWindUpSeconds = 0.8f;
    static constexpr float kFireBlockSeconds = 1.0f;

    // The grenade's weapon record, made from the catalogue's first grenade on first use and kept;
    // null when the catalogue has no grenade.
    static std::shared_ptr<const WeaponData> GrenadeDataCache();
    // Forgets the cached record (a new catalogue).
    static void Reset();

    static void Attack(BaseCharacterEntity& character);
    static void GrenadeAttack(BaseCharacterEntity& character);
};

} // namespace game
