#pragma once
// An item the player buys with game currency and equips: weapon, armour piece or skin.
//
// - Ownership is the owned-items list (PurchaseManager), written to the purchases file at once by
//   SetAsBuyed; IsUnlock is true for free items (isLocked false) and for owned ones.
// - Paying goes through CurrencyManager; callers check CanBuy first.
// - OnChangeStatus is raised after every buy, equip and unequip, so arsenal rows redraw.

#include "game/data/BaseItemData.h"
#include "game/data/Currency.h"
#include "game/data/EntryState.h"
#include "game/data/ItemStatusEvent.h"

#include <string>
#include <vector>

namespace game {

class RecordReader;

class GameItemData : public BaseItemData {
public:
    ItemStatusEvent OnChangeStatus;
    bool isLocked = false;
    Currency currencyData; // the price

    // Pays currencyData, marks the item bought, calls back (true, id), raises OnChangeStatus.
    void Buy(BuyCallback callback) override;
    // Pays GetCurrency(amountMul) (offers), marks the item bought, raises OnChangeStatus.
    void Buy(float amountMul);
    virtual std::string GetTitle() const = 0;
    virtual std::vector<std::string> GetDescription() const = 0;
    virtual void Equip() = 0;
    virtual bool IsEquipped() const = 0;
    virtual void SelectInArsenalItem() = 0;
    virtual void UnEquip() = 0;

    // The price times amountMul, rounded up to a whole amount; same currency.
    Currency GetCurrency(float amountMul) const;
    // Adds id to the owned items and writes the purchases file.
    void SetAsBuyed();
    bool IsPurchased() const;
    bool IsUnlock() const;
    bool CanBuy() const;
    void ChangeStatus() { OnChangeStatus.Raise(); }
    // Equipped, else Purchased when owned, else Default.
    EntryState GetEntryState() const;

    void Read(RecordReader& reader);
};

} // namespace game
