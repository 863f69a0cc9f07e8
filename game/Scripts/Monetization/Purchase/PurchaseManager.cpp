#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"

namespace game {

PurchaseManager::State& PurchaseManager::Get() {
    static State state;
    return state;
}

bool PurchaseManager::IsPurchased(std::string_view id) {
    const auto& owned = Get().owned;
    return owned.find(std::string(id)) != owned.end();
}

bool PurchaseManager::AddPurchase(std::string_view id) {
    if (id.empty())
        return false;
    auto& state = Get();
    if (!state.owned.emplace(id).second)
        return false;
    state.purchaseList.emplace_back(id);
    return true;
}

const std::vector<std::string>& PurchaseManager::GetPurchaseList() {
    return Get().purchaseList;
}

void PurchaseManager::SetPurchaseList(const std::vector<std::string>& rangePurchaseList) {
    for (const auto& id : rangePurchaseList)
        AddPurchase(id);
}

void PurchaseManager::Clear() {
    auto& state = Get();
    state.purchaseList.clear();
    state.owned.clear();
}

} // namespace game
