#pragma once
// The list of game items the player owns (weapons, armour, skins, lucky-box prizes), by item id,
// in the order they were first owned and never holding an id twice. Empty at program start; the
// lobby fills it from the purchases file (SaveManager::LoadGamePurchases) and every change is
// written back there (SaveManager::SaveGamePurchases). Main thread only.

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

private:
    struct State {
        std::vector<std::string> purchaseList;
        std::unordered_set<std::string> owned;
    };
    static State& Get();
};

} // namespace game
