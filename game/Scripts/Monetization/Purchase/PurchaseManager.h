#pragma once
// The list of game items the player owns (weapons, armour, skins, lucky-box prizes), by item id,
// in the order they were first owned and never holding an id twice. Empty at program start; the
// lobby fills it from the purchases file (SaveManager::LoadGamePurchases) and every change is
// written back there (SaveManager::SaveGamePurchases).
//
// It also hands purchases of real-money store products to the store service (IStoreService),
// once one is registered; until then BuyProduct logs the failure and starts nothing.
// Main thread only.

#include "game/Scripts/Monetization/Purchase/IStoreService.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace game {

class PurchaseManager {
public:
    static bool IsPurchased(std::string_view id);
    // Adds the id when it is not owned yet; true when it was added. Empty ids are refused.
    static bool AddPurchase(std::string_view id);
    static const std::vector<std::string>& GetPurchaseList();
    // Merges the ids into the list in their order, skipping ids already present (also repeats
    // within rangePurchaseList) and empty ids.
    static void SetPurchaseList(const std::vector<std::string>& rangePurchaseList);
    // Forgets every owned item (the progress reset).
    static void Clear();

    // The store that sells real-money products (null: none, as before the store is ready).
    static void UseStoreService(std::shared_ptr<IStoreService> service);
    // Starts the store purchase of productId with the callback for its answer. False (logged, the
    // callback not called) when there is no store service or it could not start the purchase.
    static bool BuyProduct(std::string_view productId, PurchaseCallback callback);
    // The store's product, or none when there is no store service or the store does not sell it.
    static std::optional<StoreProduct> GetStoreProduct(std::string_view productId);

private:
    struct State {
        std::vector<std::string> purchaseList;
        std::unordered_set<std::string> owned;
        std::shared_ptr<IStoreService> store;
    };
    static State& Get();
};

} // namespace game
