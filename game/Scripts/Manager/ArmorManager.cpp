/*
 * Keeps the player's equipped armour ids in the preferences, resolves ids to catalogue records and
 * picks sets for bots. Sets are passed around as lists of ArmorCount ids in which the position is
 * the body part, so an empty id holds the place of a bare part. GetArmorDataList() turns such a
 * list into records in the same order.
 */
#include "game/Scripts/Manager/ArmorManager.h"

#include "engine/core/Log.h"
#include "game/data/GameDataBase.h"
#include "game/data/GameSettings.h"
#include "game/data/ItemPicker.h"
#include "game/persistence/PlayerPrefs.h"

namespace game {

std::string ArmorManager::ArmorKey(BodyPartType type) {
    return std::string(PlayerArmorKey) + "_" + EnumName(type);
}

std::string ArmorManager::GetPlayerArmorID(BodyPartType type) {
    return PlayerPrefs::GetString(ArmorKey(type), "");
}

void ArmorManager::SavePlayerArmorID(BodyPartType type, std::string_view value) {
    PlayerPrefs::SetString(ArmorKey(type), value);
    PlayerPrefs::Save();
}

void ArmorManager::InitPlayerDefaultArmors() {
    const auto& catalogue = GameDataBase::Instance();
    for (std::size_t slot = 0; slot < ArmorCount; ++slot)
        InitPlayerDefaultArmorID(SlotType(slot), catalogue.GetArmorList(SlotType(slot)));
}

void ArmorManager::InitPlayerDefaultArmorID(BodyPartType type, const ArmorList& armorList) {
    // Only an empty slot is filled. A stored id is kept without checking that the catalogue still
    // has it.
    if (!GetPlayerArmorID(type).empty())
        return;
    if (armorList.empty()) {
        engine::log::Warning("equipment", "ArmorManager: no armour to put on {}: its list is empty",
                             EnumName(type));
        return;
    }
    SavePlayerArmorID(type, armorList.front()->id);
}

// Searches the part's own list only, so an id that belongs to another part gives null.
std::shared_ptr<ArmorData> ArmorManager::GetArmorData(BodyPartType type, std::string_view id) {
    for (const auto& armor : GameDataBase::Instance().GetArmorList(type))
        if (armor->id == id)
            return armor;
    return nullptr;
}

std::string ArmorManager::GetRandomArmorID(BodyPartType type) {
    const auto& list = GameDataBase::Instance().GetArmorList(type);
    // Returns an empty id when there is nothing to pick from, before an index is drawn.
    if (list.empty())
        return {};
    return list[ItemPicker::RandomIndex(list.size())]->id;
}

std::vector<std::string> ArmorManager::GetArmorIDArray() {
    std::vector<std::string> ids;
    for (std::size_t slot = 0; slot < ArmorCount; ++slot)
        ids.push_back(GetPlayerArmorID(SlotType(slot)));
    return ids;
}

std::vector<std::string> ArmorManager::GetRandomArmorIDArray() {
    std::vector<std::string> ids;
    for (std::size_t slot = 0; slot < ArmorCount; ++slot)
        ids.push_back(GetRandomArmorID(SlotType(slot)));
    return ids;
}

std::vector<std::shared_ptr<ArmorData>>
ArmorManager::GetArmorDataList(const std::vector<std::string>& armorArray) {
    // Created at full size with null records, so a short input leaves the remaining parts null;
    // ids past the fourth are ignored.
    std::vector<std::shared_ptr<ArmorData>> armors(ArmorCount);
    for (std::size_t slot = 0; slot < ArmorCount && slot < armorArray.size(); ++slot)
        armors[slot] = GetArmorData(SlotType(slot), armorArray[slot]);
    return armors;
}

std::vector<std::string> ArmorManager::GetBotArmorIDArray(int botLevel) {
    const auto& catalogue = GameDataBase::Instance();
    const bool byLevel = GameSettings::Instance().IsBotsUseArmor;
    std::vector<std::string> ids;
    int level = botLevel;
    // The level drops by one with each part: a bot of level 5 picks with 5, 4, 3 and 2, so later
    // parts are chosen for a lower level.
    for (std::size_t slot = 0; slot < ArmorCount; ++slot, --level) {
        const auto& list = catalogue.GetArmorList(SlotType(slot));
        // With the setting off, index 0 takes the first piece whatever the level.
        const std::size_t index = byLevel ? ItemPicker::LevelIndex(level, list.size()) : 0;
        // An empty list still adds an empty id, so the ids after it stay lined up with their
        // parts. The index is not used in that case.
        ids.push_back(list.empty() ? std::string() : list[index]->id);
    }
    return ids;
}

} // namespace game
