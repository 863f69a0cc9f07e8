/*
 * Keeps the id of the equipped weapon of each type in PlayerPrefs and looks ids up in the weapon
 * catalogue. The array functions all work in slot order, where position i belongs to SlotType(i),
 * so an id array from any of them can go straight to GetWeaponDataList. A list with no weapons
 * yields an empty id instead of being skipped, because skipping would shift the later slots.
 */
#include "game/Scripts/Manager/WeaponManager.h"

#include "engine/core/Log.h"
#include "game/data/GameDataBase.h"
#include "game/data/ItemPicker.h"
#include "game/persistence/PlayerPrefs.h"

namespace game {

namespace {

constexpr std::string_view kChannel = "equipment";

} // namespace

// The enum's name is part of the saved key, so a change in what EnumName returns would leave
// earlier choices unread.
std::string WeaponManager::WeaponKey(WeaponType type) {
    return std::string(PlayerWeaponKey) + "_" + EnumName(type);
}

std::string WeaponManager::GetPlayerWeaponID(WeaponType type) {
    const std::string key = WeaponKey(type);
    // Only a missing key falls back to the default, and nothing is saved then. A key holding an
    // empty text returns that empty text.
    if (!PlayerPrefs::HasKey(key))
        return DefaultPlayerWeaponID(type);
    return PlayerPrefs::GetString(key, "");
}

void WeaponManager::SavePlayerWeaponID(WeaponType type, std::string_view value) {
    PlayerPrefs::SetString(WeaponKey(type), value);
    PlayerPrefs::Save();
}

std::string WeaponManager::DefaultPlayerWeaponID(WeaponType type) {
    const auto& catalogue = GameDataBase::Instance();
    // Assault rifles are the starting choice, and types without a case of their own below keep it.
    const WeaponList* list = &catalogue.assaultRifleWeaponDataList;
    switch (type) {
    case WeaponType::Melee:
        list = &catalogue.meleeWeaponDataList;
        break;
    case WeaponType::Pistols:
        list = &catalogue.pistolsWeaponDataList;
        break;
    case WeaponType::SniperRifle:
        list = &catalogue.sniperRifleWeaponDataList;
        break;
    case WeaponType::RocketLauncher:
        list = &catalogue.rocketLauncherWeaponDataList;
        break;
    default:
        break;
    }
    // front() on an empty vector is undefined, so this check must come first. Callers get an empty
    // id.
    if (list->empty()) {
        engine::log::Warning(kChannel, "WeaponManager: no default weapon for {}: its list is empty",
                             EnumName(type));
        return {};
    }
    return list->front()->id;
}

void WeaponManager::InitPlayerDefaultWeapons() {
    const auto& catalogue = GameDataBase::Instance();
    for (std::size_t slot = 0; slot < WeaponCount; ++slot)
        InitPlayerDefaultWeaponID(SlotType(slot), catalogue.GetWeaponList(SlotType(slot)));
}

void WeaponManager::InitPlayerDefaultWeaponID(WeaponType type, const WeaponList& weaponList) {
    // A slot never written reads as its default without holding it; both count as empty here, so
    // the first lobby entry writes every slot.
    if (!PlayerPrefs::GetString(WeaponKey(type), "").empty())
        return;
    if (weaponList.empty()) {
        engine::log::Warning(kChannel, "WeaponManager: no weapon to equip as {}: its list is empty",
                             EnumName(type));
        return;
    }
    SavePlayerWeaponID(type, weaponList.front()->id);
}

// Searches only the list of the given type, so an id belonging to another type gives null. The
// result shares ownership with the catalogue, and a change made through it changes the catalogue
// entry.
std::shared_ptr<WeaponData> WeaponManager::GetWeaponData(WeaponType type, std::string_view id) {
    for (const auto& weapon : GameDataBase::Instance().GetWeaponList(type))
        if (weapon->id == id)
            return weapon;
    return nullptr;
}

std::string WeaponManager::GetRandomWeaponID(WeaponType type) {
    const auto& list = GameDataBase::Instance().GetWeaponList(type);
    // Checked first so that no index is drawn for a list without elements.
    if (list.empty())
        return {};
    return list[ItemPicker::RandomIndex(list.size())]->id;
}

std::vector<std::string> WeaponManager::GetWeaponIDArray() {
    std::vector<std::string> ids;
    for (std::size_t slot = 0; slot < WeaponCount; ++slot)
        ids.push_back(GetPlayerWeaponID(SlotType(slot)));
    return ids;
}

std::vector<std::string> WeaponManager::GetRandomWeaponIDArray() {
    std::vector<std::string> ids;
    for (std::size_t slot = 0; slot < WeaponCount; ++slot)
        ids.push_back(GetRandomWeaponID(SlotType(slot)));
    return ids;
}

std::vector<std::shared_ptr<WeaponData>>
WeaponManager::GetWeaponDataList(const std::vector<std::string>& weaponArray) {
    // Starts with WeaponCount null entries. A shorter id array or an unknown id leaves null at
    // that slot, and ids beyond WeaponCount are ignored, so callers must check each entry.
    std::vector<std::shared_ptr<WeaponData>> weapons(WeaponCount);
    for (std::size_t slot = 0; slot < WeaponCount && slot < weaponArray.size(); ++slot)
        weapons[slot] = GetWeaponData(SlotType(slot), weaponArray[slot]);
    return weapons;
}

std::vector<std::string> WeaponManager::GetBotWeaponIDArray(int botLevel) {
    const auto& catalogue = GameDataBase::Instance();
    std::vector<std::string> ids;
    int level = botLevel;
    // The level drops by one per slot: botLevel 5 gives 5, 4, 3 and so on, so earlier slots use
    // higher levels. Slots with an empty list still lower it. A low botLevel can pass zero or less
    // to LevelIndex.
    for (std::size_t slot = 0; slot < WeaponCount; ++slot, --level) {
        const auto& list = catalogue.GetWeaponList(SlotType(slot));
        ids.push_back(list.empty() ? std::string() : list[ItemPicker::LevelIndex(level, list.size())]->id);
    }
    return ids;
}

} // namespace game
