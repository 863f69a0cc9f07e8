#pragma once
// The player's equipped weapon per slot and the weapon sets of bots.
//
// Slots: Melee, Pistols, AssaultRifle, SniperRifle, RocketLauncher (the grenade is not a slot).
// The equipped id of a slot lives in the key-value store under "PLAYER_WEAPON_KEY" + "_" + the
// type's name, written directly and flushed at once; an empty id is an unequipped slot. A slot
// never written reads as the first weapon of its catalogue list. Main thread only.

#include "game/data/WeaponData.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class WeaponManager {
public:
    using WeaponType = WeaponData::WeaponType;
    using WeaponList = std::vector<std::shared_ptr<WeaponData>>;

    static constexpr std::string_view PlayerWeaponKey = "PLAYER_WEAPON_KEY";
    static constexpr std::size_t WeaponCount = 5;
    static constexpr std::string_view kSimpleGrenade = "grenade_data_f1";

    // The store key of a slot.
    static std::string WeaponKey(WeaponType type);
    // The slot type at position `slot` (0..4).
    static WeaponType SlotType(std::size_t slot) { return static_cast<WeaponType>(slot); }

    static std::string GetPlayerWeaponID(WeaponType type);
    static void SavePlayerWeaponID(WeaponType type, std::string_view value);
    // The id of the first weapon of the slot's catalogue list (empty, logged, when the list is).
    static std::string DefaultPlayerWeaponID(WeaponType type);
    // Every slot that holds no weapon gets the first of its list (each lobby entry).
    static void InitPlayerDefaultWeapons();
    static void InitPlayerDefaultWeaponID(WeaponType type, const WeaponList& weaponList);
    static std::shared_ptr<WeaponData> GetWeaponData(WeaponType type, std::string_view id);
    // A uniformly chosen weapon of the type (empty when the list is).
    static std::string GetRandomWeaponID(WeaponType type);
    static std::vector<std::string> GetWeaponIDArray();
    static std::vector<std::string> GetRandomWeaponIDArray();
    // The records of five ids in slot order; a missing id or record gives null in its place.
    static std::vector<std::shared_ptr<WeaponData>>
    GetWeaponDataList(const std::vector<std::string>& weaponArray);
    // Slot k carries the weapon at position botLevel - k of its list, clamped into the list.
    static std::vector<std::string> GetBotWeaponIDArray(int botLevel);
    static std::string GetSimpleGrenade() { return std::string(kSimpleGrenade); }
};

} // namespace game
