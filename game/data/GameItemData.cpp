/*
 * A purchase runs in a fixed order: the currency is paid, the id joins the owned items and is
 * saved, and only then are listeners told, so they already find the item owned. Ownership is not
 * kept in the record; it is asked of PurchaseManager by id each time.
 */
#include "game/data/GameItemData.h"

#include "engine/core/Log.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/data/RecordReader.h"
#include "game/persistence/SaveManager.h"

#include <cmath>
#include <limits>

namespace game {

void GameItemData::Buy(BuyCallback callback) {
    CurrencyManager::Buy(currencyData);
    SetAsBuyed();
    if (callback)
        callback(true, id);
    ChangeStatus();
}

void GameItemData::Buy(float amountMul) {
    CurrencyManager::Buy(GetCurrency(amountMul));
    SetAsBuyed();
    ChangeStatus();
}

// A price of 99 at 0.5 is 49.5 and becomes 50.
Currency GameItemData::GetCurrency(float amountMul) const {
    const float scaled = std::ceil(static_cast<float>(currencyData.amount) * amountMul);
    if (!std::isfinite(scaled)) {
        engine::log::Warning("data", "{}: price multiplier {} gives no price; the full price is asked", id,
                             amountMul);
        return currencyData;
    }
    // Casting a float outside the int32_t range is undefined, and 2^31 - 1 has no exact float, so
    // the upper bound is 2^31 - 128.
    constexpr float kHighest = 2147483520.0f; // the largest float below 2^31
    constexpr float kLowest = -2147483648.0f;
    const float bounded = scaled > kHighest ? kHighest : (scaled < kLowest ? kLowest : scaled);
    return Currency{currencyData.type, static_cast<int32_t>(bounded)};
}

void GameItemData::SetAsBuyed() {
    PurchaseManager::AddPurchase(id);
    SaveManager::SaveGamePurchases();
}

bool GameItemData::IsPurchased() const {
    return PurchaseManager::IsPurchased(id);
}

bool GameItemData::IsUnlock() const {
    return !isLocked || IsPurchased();
}

bool GameItemData::CanBuy() const {
    return CurrencyManager::CanBuy(currencyData);
}

EntryState GameItemData::GetEntryState() const {
    // Tested before ownership, so a free item that is worn but was never bought still shows as
    // Equipped.
    if (IsEquipped())
        return EntryState::Equipped;
    if (IsPurchased())
        return EntryState::Purchased;
    return EntryState::Default;
}

void GameItemData::Read(RecordReader& reader) {
    BaseItemData::Read(reader);
    reader.Field("isLocked", isLocked);
    reader.Field("currencyData", currencyData);
}

} // namespace game
