#pragma once
// The player's balances of gold, diamonds and keys, kept in the key-value store through the cache
// under "PLAYER_CURRENCY_KEY" + "_" + the currency's name (PLAYER_CURRENCY_KEY_GOLD, ...). Every
// set or add also raises the highest gold balance ever held when gold is above it. Balances are
// signed and nothing here refuses one below 0: callers check CanBuy before Buy. Main thread only.

#include "engine/core/FieldVisitor.h"
#include "game/data/Currency.h"
#include "game/data/CurrencyData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class CurrencyManager {
public:
    using CurrencyType = CurrencyData::CurrencyType;

    static constexpr std::string_view PLAYER_CURRENCY_KEY = "PLAYER_CURRENCY_KEY";

    static inline bool isDebug = false;

    // The store key of a currency's balance.
    static std::string CurrencyKey(CurrencyType type);

    // Every currency of the catalogue at its starting amount (a new player).
    static void InitDefaultCurrency();
    static void SetCurrency(CurrencyType type, int32_t value);
    static void AddCurrency(CurrencyType type, int32_t value);
    static void RemoveCurrency(CurrencyType type, int32_t value);
    static int32_t GetCurrency(CurrencyType type);
    // The currency's icon from the catalogue; none (logged) when the catalogue has no record for it.
    static engine::ResourceRef GetCurrencyIcon(CurrencyType type);
    // The balance covers the price.
    static bool CanBuy(const Currency& currencyData);
    // Pays the price.
    static void Buy(const Currency& currencyData);
    // The highest gold balance ever held becomes the current one when that is higher.
    static void UpdateMaxGoldAmount();
};

} // namespace game
