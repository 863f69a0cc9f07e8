#pragma once
// One entry of a lucky box pool: a catalogue item, or a currency amount when there is no item.
// `probability` is a weight, not necessarily normalised; only item entries can be drawn (see
// LuckyBoxManager), currency entries still count towards the total and show on the strip.

#include "engine/core/FieldVisitor.h"
#include "game/data/Currency.h"
#include "game/data/GameItemData.h"

#include <memory>
#include <string>

namespace game {

class LuckyBoxReward {
public:
    float probability = 0.0f;
    std::shared_ptr<GameItemData> arsenalReward; // none: currencyReward is the reward
    Currency currencyReward;

    bool HasItem() const { return arsenalReward != nullptr; }

    // Grants the reward: the item becomes owned (and the owned list is saved), or the currency is
    // added to its balance.
    void ApplyReward() const;
    // The text naming the reward: the item's GetTitle(), or "{0} {1}" of the amount and the
    // lower-case currency name ("100 gold").
    std::string GetValue() const;
    // GetValue() in the current language, for the player's eyes.
    std::string GetLocalizedValue() const;
    // The picture of the reward: the item's icon, or the icon of the catalogue's currency record
    // 0 for gold, 1 for diamonds and 2 for anything else (none when the catalogue lacks it).
    engine::ResourceRef GetIcon() const;

    // The lower-case name of a currency, also its localization key: "gold", "diamond", "keys".
    static std::string LowerCaseName(CurrencyData::CurrencyType type);
};

} // namespace game
