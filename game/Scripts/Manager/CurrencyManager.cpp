/*
 * Stores one integer balance per currency in the cache, with the gold record beside it. Setting,
 * adding, removing and buying all end in SetCurrency or AddCurrency, which write the balance first
 * and then call UpdateMaxGoldAmount, so the record is compared with the new value.
 */
#include "game/Scripts/Manager/CurrencyManager.h"

#include "engine/core/Log.h"
#include "game/Scripts/Util/Log.h"
#include "game/data/GameDataBase.h"
#include "game/data/PlayerProfileKeys.h"
#include "game/persistence/CacheUtil.h"

#include <algorithm>

namespace game {

std::string CurrencyManager::CurrencyKey(CurrencyType type) {
    return std::string(PLAYER_CURRENCY_KEY) + "_" + EnumName(type);
}

// Overwrites the balances instead of adding to them, so a call for an existing player puts the
// listed currencies back to their starting amounts.
void CurrencyManager::InitDefaultCurrency() {
    for (const auto& record : GameDataBase::Instance().currencyList) {
        Log::Df(isDebug, "{} = {}", EnumName(record->type), record->initAmount);
        SetCurrency(record->type, record->initAmount);
    }
}

void CurrencyManager::SetCurrency(CurrencyType type, int32_t value) {
    CacheUtil::Set(CurrencyKey(type), value);
    UpdateMaxGoldAmount();
}

void CurrencyManager::AddCurrency(CurrencyType type, int32_t value) {
    CacheUtil::Add(CurrencyKey(type), value);
    UpdateMaxGoldAmount();
}

void CurrencyManager::RemoveCurrency(CurrencyType type, int32_t value) {
    // Negating the lowest integer wraps to itself, like the store's own 32-bit arithmetic.
    AddCurrency(type, static_cast<int32_t>(0u - static_cast<uint32_t>(value)));
}

int32_t CurrencyManager::GetCurrency(CurrencyType type) {
    return CacheUtil::Get(CurrencyKey(type), 0);
}

engine::ResourceRef CurrencyManager::GetCurrencyIcon(CurrencyType type) {
    const CurrencyData* record = GameDataBase::Instance().GetCurrencyData(type);
    if (record == nullptr) {
        engine::log::Warning("currency", "CurrencyManager: GetCurrencyIcon() the catalogue has no {} record",
                             EnumName(type));
        return {};
    }
    return record->icon;
}

bool CurrencyManager::CanBuy(const Currency& currencyData) {
    // Widened to 64 bits because a balance may be negative: -2000000000 less a price of 2000000000
    // does not fit in 32 bits. An exact match is enough, as 50 - 50 gives 0.
    return static_cast<int64_t>(GetCurrency(currencyData.type)) - currencyData.amount >= 0;
}

void CurrencyManager::Buy(const Currency& currencyData) {
    RemoveCurrency(currencyData.type, currencyData.amount);
}

void CurrencyManager::UpdateMaxGoldAmount() {
    // Runs after a change of any currency, and a change that leaves gold alone writes the same
    // record back. With a record of 500, a balance of 300 keeps 500 and one of 650 raises it to
    // 650.
    const int32_t gold = CacheUtil::Get(CurrencyKey(CurrencyType::GOLD), 0);
    const int32_t highest = CacheUtil::Get(PlayerProfileKeys::PlayerMaxMoneyKey, 0);
    CacheUtil::Set(PlayerProfileKeys::PlayerMaxMoneyKey, std::max(highest, gold));
}

} // namespace game
