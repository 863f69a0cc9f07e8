#pragma once
// Reads the fields of the economy's authored reward records (daily chain, timed rewards, reward
// box, quests, achievements) from their JSON documents. Everything is checked where it enters: a
// missing field, a field of the wrong form or out of range, or an unknown currency name is logged
// with the record's name and reported as false, so the caller can skip the row; nothing throws.

#include "game/data/Currency.h"
#include "game/data/CurrencyData.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace game {

class RewardRecordReader {
public:
    static constexpr std::string_view kChannel = "rewards";

    // The current engine's resources, or the default resource folders with no engine running.
    static engine::Resources& DefaultResources();
    // The document's list field (as in {"dataList": [...]}); none (logged) when absent.
    static std::optional<nlohmann::json> LoadList(engine::Resources& resources, std::string_view name,
                                                  std::string_view listField);

    static bool ReadInt(const nlohmann::json& row, std::string_view field, std::string_view where,
                        int32_t& out, int32_t min = INT32_MIN, int32_t max = INT32_MAX);
    static bool ReadString(const nlohmann::json& row, std::string_view field, std::string_view where,
                           std::string& out);
    static bool ReadCurrencyType(const nlohmann::json& row, std::string_view field, std::string_view where,
                                 CurrencyData::CurrencyType& out);
    // {"type": "GOLD", "amount": 100}
    static bool ReadCurrency(const nlohmann::json& row, std::string_view field, std::string_view where,
                             Currency& out);
};

} // namespace game
