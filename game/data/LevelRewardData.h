/*
 * Pairs a level number with the currency amounts paid for it; a field that is missing or malformed
 * in the JSON keeps its default here.
 */
#pragma once
// What reaching one level pays.

#include "game/data/CurrencyData.h"

#include <cstdint>
#include <vector>

namespace game {

class RecordReader;

struct LevelRewardData {
    struct Rewards {
        CurrencyData::CurrencyType rewardType = CurrencyData::CurrencyType::GOLD;
        int32_t reward = 0;

        void Read(RecordReader& reader);
    };

    int32_t reachLevel = 0;
    std::vector<Rewards> rewards;

    void Read(RecordReader& reader);
};

} // namespace game
