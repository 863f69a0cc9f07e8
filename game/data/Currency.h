#pragma once
// An amount of one currency: a price, a reward, the content of a store pack.

#include "game/data/CurrencyData.h"

#include <cstdint>

namespace game {

class RecordReader;

struct Currency {
    CurrencyData::CurrencyType type = CurrencyData::CurrencyType::GOLD;
    int32_t amount = 0;

    void Read(RecordReader& reader);
    bool operator==(const Currency&) const = default;
};

} // namespace game
