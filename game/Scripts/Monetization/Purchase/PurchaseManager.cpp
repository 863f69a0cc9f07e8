/*
 * Keeps the owned item ids twice, as a list that preserves their order and as a hash set for quick
 * lookup, and passes real-money purchases on to the registered store service. Additions go through
 * AddPurchase, which keeps the two containers in step, and Clear empties both while the store
 * stays registered. The two halves do not meet: BuyProduct adds nothing to the owned ids, and its
 * true result means only that the purchase has started.
 */
#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"

#include "engine/core/Log.h"

namespace game {

// Built on first use, so a call made during static initialisation already finds a usable state.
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
    // The set decides: emplace reports false for an id it already holds, so the list never gains a
    // repeat.
    if (!state.owned.emplace(id).second)
        return false;
    state.purchaseList.emplace_back(id);
    return true;
}

const std::vector<std::string>& PurchaseManager::GetPurchaseList() {
    return Get().purchaseList;
}

void PurchaseManager::SetPurchaseList(const std::vector<std::string>& rangePurchaseList) {
    // With "a" owned, merging {"b", "a", "b"} leaves the list as a, b.
    for (const auto& id : rangePurchaseList)
        AddPurchase(id);
}

void PurchaseManager::Clear() {
    auto& state = Get();
    state.purchaseList.clear();
    state.owned.clear();
}

void PurchaseManager::UseStoreService(std::shared_ptr<IStoreService> service) {
    Get().store = std::move(service);
}

bool PurchaseManager::BuyProduct(std::string_view productId, PurchaseCallback callback) {
    const auto& store = Get().store;
    if (store == nullptr) {
        engine::log::Error("purchase", "PurchaseManager: BuyProduct() no store service, '{}' not purchased",
                           productId);
        return false;
    }
    if (!store->BuyProduct(productId, std::move(callback))) {
        engine::log::Warning("purchase", "PurchaseManager: BuyProduct() the store did not start '{}'",
                             productId);
        return false;
    }
    return true;
}

std::optional<StoreProduct> PurchaseManager::GetStoreProduct(std::string_view productId) {
    const auto& store = Get().store;
    if (store == nullptr)
        return std::nullopt;
    return store->GetProduct(productId);
}

} // namespace game
