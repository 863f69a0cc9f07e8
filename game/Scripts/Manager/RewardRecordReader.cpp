/*
 * Turns loosely typed JSON into checked values for the reward managers. LoadList fetches a
 * document and hands back its array, and the Read functions each take one field out of a row.
 * ReadCurrency builds on ReadCurrencyType and ReadInt, and ReadCurrencyType on ReadString, so a
 * failure is logged where it is found and only passed on as false by the callers above. An output
 * argument is written only after its checks pass.
 */
#include "game/Scripts/Manager/RewardRecordReader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/EnumText.h"

namespace game {

engine::Resources& RewardRecordReader::DefaultResources() {
    if (engine::Engine::HasCurrent())
        return engine::Engine::Current().GetResources();
    // Built on the first call made without an engine and then kept, so the returned reference
    // stays valid and later such calls share one object.
    static engine::Resources fallback;
    return fallback;
}

std::optional<nlohmann::json> RewardRecordReader::LoadList(engine::Resources& resources,
                                                           std::string_view name,
                                                           std::string_view listField) {
    const auto document = resources.LoadJson(name);
    if (!document) {
        engine::log::Warning(kChannel, "{}: the record is missing or not JSON", name);
        return std::nullopt;
    }
    // The order matters: contains comes before the indexing because the const operator[] of
    // nlohmann::json must not be given an absent key.
    if (!document->is_object() || !document->contains(listField) ||
        !(*document)[std::string(listField)].is_array()) {
        engine::log::Warning(kChannel, "{}: no list \"{}\"", name, listField);
        return std::nullopt;
    }
    // Returns a copy of the array, which outlives the local document.
    return (*document)[std::string(listField)];
}

bool RewardRecordReader::ReadInt(const nlohmann::json& row, std::string_view field, std::string_view where,
                                 int32_t& out, int32_t min, int32_t max) {
    const std::string key(field);
    if (!row.is_object() || !row.contains(key)) {
        engine::log::Warning(kChannel, "{}: missing \"{}\"", where, field);
        return false;
    }
    const nlohmann::json& value = row[key];
    // A number written with a fraction, even 5.0, is stored as floating point and refused here.
    if (!value.is_number_integer()) {
        engine::log::Warning(kChannel, "{}: \"{}\" is not a whole number", where, field);
        return false;
    }
    // The parser stores non-negative integers as unsigned. Read as int64, 18446744073709551615
    // would become -1 and could pass the range check, so the comparison is made in a type that
    // holds both ranges.
    const auto number = value.is_number_unsigned() ? static_cast<long double>(value.get<std::uint64_t>())
                                                   : static_cast<long double>(value.get<std::int64_t>());
    if (number < min || number > max) {
        engine::log::Warning(kChannel, "{}: \"{}\" is out of range [{}, {}]", where, field, min, max);
        return false;
    }
    // The value now lies between two int32 bounds, so neither conversion can change it.
    out = static_cast<int32_t>(value.get<std::int64_t>());
    return true;
}

bool RewardRecordReader::ReadString(const nlohmann::json& row, std::string_view field, std::string_view where,
                                    std::string& out) {
    const std::string key(field);
    if (!row.is_object() || !row.contains(key) || !row[key].is_string()) {
        engine::log::Warning(kChannel, "{}: \"{}\" is missing or not a text", where, field);
        return false;
    }
    out = row[key].get<std::string>();
    return true;
}

bool RewardRecordReader::ReadCurrencyType(const nlohmann::json& row, std::string_view field,
                                          std::string_view where, CurrencyData::CurrencyType& out) {
    std::string name;
    if (!ReadString(row, field, where, name))
        return false;
    // The text must match one of the enum's names; an unknown one yields no value rather than a
    // default currency.
    const auto type = ParseEnum<CurrencyData::CurrencyType>(name);
    if (!type) {
        engine::log::Warning(kChannel, "{}: \"{}\" names no currency", where, field);
        return false;
    }
    out = *type;
    return true;
}

bool RewardRecordReader::ReadCurrency(const nlohmann::json& row, std::string_view field,
                                      std::string_view where, Currency& out) {
    const std::string key(field);
    if (!row.is_object() || !row.contains(key) || !row[key].is_object()) {
        engine::log::Warning(kChannel, "{}: \"{}\" is missing or not a currency amount", where, field);
        return false;
    }
    // Extends the path shown in warnings: field reward of Data/Rewards/RewardBox is reported as
    // Data/Rewards/RewardBox.reward.
    const std::string inner = std::string(where) + "." + key;
    // Filled aside so that a valid type with a bad amount does not leave the caller's currency
    // half changed.
    Currency read;
    if (!ReadCurrencyType(row[key], "type", inner, read.type) ||
        !ReadInt(row[key], "amount", inner, read.amount))
        return false;
    out = read;
    return true;
}

} // namespace game
