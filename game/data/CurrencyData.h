#pragma once
// One currency of the game: its starting amount for a new player and its icon.

#include "engine/core/FieldVisitor.h"
#include "game/data/EnumText.h"

#include <cstdint>
#include <string_view>

namespace game {

class RecordReader;

class CurrencyData {
public:
    enum class CurrencyType : int32_t { GOLD = 0, DIAMOND = 1, KEYS = 2 };

    static constexpr std::string_view kKind = "CurrencyData";

    CurrencyType type = CurrencyType::GOLD;
    int32_t initAmount = 0;
    engine::ResourceRef icon;

    void Read(RecordReader& reader);
};

template <> struct EnumText<CurrencyData::CurrencyType> {
    static constexpr std::array<std::string_view, 3> names{"GOLD", "DIAMOND", "KEYS"};
};

} // namespace game
