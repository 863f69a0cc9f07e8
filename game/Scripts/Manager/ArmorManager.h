#pragma once
// The player's equipped armour per body part and the armour sets of bots.
//
// The equipped id of a part lives in the key-value store under "PLAYER_ARMOR_KEY" + "_" + the
// part's name, written directly and flushed at once; empty (the default) is a bare part. Bots wear
// armour by their level when the settings' IsBotsUseArmor is on, else the first piece of each part.
// Main thread only.

#include "game/data/ArmorData.h"
#include "game/data/BodyPartType.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ArmorManager {
public:
    using ArmorList = std::vector<std::shared_ptr<ArmorData>>;

    static constexpr std::string_view PlayerArmorKey = "PLAYER_ARMOR_KEY";
    static constexpr std::size_t ArmorCount = 4;

    static std::string ArmorKey(BodyPartType type);
    static BodyPartType SlotType(std::size_t slot) { return static_cast<BodyPartType>(slot); }

    static std::string GetPlayerArmorID(BodyPartType type);
    static void SavePlayerArmorID(BodyPartType type, std::string_view value);
    // Every part that holds no armour gets the first of its list (each lobby entry).
    static void InitPlayerDefaultArmors();
    static void InitPlayerDefaultArmorID(BodyPartType type, const ArmorList& armorList);
    static std::shared_ptr<ArmorData> GetArmorData(BodyPartType type, std::string_view id);
    static std::string GetRandomArmorID(BodyPartType type);
    static std::vector<std::string> GetArmorIDArray();
    static std::vector<std::string> GetRandomArmorIDArray();
    // The records of four ids in part order; a missing id or record gives null in its place.
    static std::vector<std::shared_ptr<ArmorData>>
    GetArmorDataList(const std::vector<std::string>& armorArray);
    static std::vector<std::string> GetBotArmorIDArray(int botLevel);
};

} // namespace game
