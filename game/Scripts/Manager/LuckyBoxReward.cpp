/*
 * Grants a pool entry, names it and finds its picture. The choice is the same throughout: when
 * arsenalReward is set it decides and currencyReward is ignored, otherwise the currency is used.
 * GetValue stays untranslated and serves the log, while GetLocalizedValue supplies the text the
 * player reads.
 */
#include "game/Scripts/Manager/LuckyBoxReward.h"

#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/CurrencyManager.h"
#include "game/data/GameDataBase.h"
#include "game/data/SkinCategoryData.h"
#include "game/data/SkinData.h"

#include <cctype>
#include <fmt/format.h>

namespace game {

std::string LuckyBoxReward::LowerCaseName(CurrencyData::CurrencyType type) {
    std::string name(EnumName(type));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void LuckyBoxReward::ApplyReward() const {
    if (arsenalReward != nullptr)
        arsenalReward->SetAsBuyed();
    else
        CurrencyManager::AddCurrency(currencyReward.type, currencyReward.amount);
}

std::string LuckyBoxReward::GetValue() const {
    if (arsenalReward != nullptr)
        return arsenalReward->GetTitle();
    return fmt::format("{} {}", currencyReward.amount, LowerCaseName(currencyReward.type));
}

std::string LuckyBoxReward::GetLocalizedValue() const {
    if (arsenalReward == nullptr)
        return fmt::format("{} {}", currencyReward.amount,
                           LocalizationManager::Localize(LowerCaseName(currencyReward.type)));
    // Skins are told apart by the dynamic type of the item. The category is a weak reference, so
    // if it has expired the skin falls through to its translated title like other items.
    if (const auto* skin = dynamic_cast<const SkinData*>(arsenalReward.get())) {
        // A skin is named by its category and its number ("Soldiers - 2").
        const auto category = skin->SkinCategory.lock();
        if (category != nullptr)
            return fmt::format("{} - {}", LocalizationManager::Localize(category->SkinCategory),
                               skin->SkinIndex);
    }
    return LocalizationManager::Localize(arsenalReward->GetTitle());
}

engine::ResourceRef LuckyBoxReward::GetIcon() const {
    if (arsenalReward != nullptr)
        return arsenalReward->icon;
    const auto& currencies = GameDataBase::Instance().currencyList;
    std::size_t index = 2;
    if (currencyReward.type == CurrencyData::CurrencyType::GOLD)
        index = 0;
    else if (currencyReward.type == CurrencyData::CurrencyType::DIAMOND)
        index = 1;
    // A catalogue list that is too short or has a gap gives an empty reference instead of a read
    // past its end.
    if (index >= currencies.size() || currencies[index] == nullptr)
        return {};
    return currencies[index]->icon;
}

} // namespace game
