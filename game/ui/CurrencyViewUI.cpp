/*
 * Shows the player's gold and diamonds and opens the shop from its button. The amounts are those
 * of the last UpdateCurrency call, so it must run again after a balance changes; the icons are set
 * on the first call only.
 */
#include "game/ui/CurrencyViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Manager/CurrencyManager.h"

#include <string>

namespace game {

QUARRION_REGISTER_COMPONENT(CurrencyViewUI)

void CurrencyViewUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("goldIcon", goldIcon);
    visitor.Field("diamondIcon", diamondIcon);
    visitor.Field("goldText", goldText);
    visitor.Field("diamondText", diamondText);
    visitor.Field("shopButton", shopButton);
}

void CurrencyViewUI::Awake() {
    if (engine::Button* button = shopButton.Get()) {
        // Clearing first keeps a repeated Awake from opening the shop twice per click, but it also
        // drops listeners added earlier by other code.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([] {
            // Read at click time, so the action may be set after Awake; while it is empty a click
            // does nothing.
            if (openShopAction)
                openShopAction();
        });
    }
}

void CurrencyViewUI::UpdateCurrency() {
    using Type = CurrencyManager::CurrencyType;
    if (!iconsSet_) {
        // The catalogue's icons do not change: looked up once (a missing one is logged once).
        iconsSet_ = true;
        if (engine::UiImage* icon = goldIcon.Get())
            icon->sprite = CurrencyManager::GetCurrencyIcon(Type::GOLD);
        if (engine::UiImage* icon = diamondIcon.Get())
            icon->sprite = CurrencyManager::GetCurrencyIcon(Type::DIAMOND);
    }
    if (engine::Text* text = goldText.Get())
        text->text = std::to_string(CurrencyManager::GetCurrency(Type::GOLD));
    if (engine::Text* text = diamondText.Get())
        text->text = std::to_string(CurrencyManager::GetCurrency(Type::DIAMOND));
}

} // namespace game
