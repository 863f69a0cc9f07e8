#pragma once
// A real-money store pack: its id is the store's product id, currencyData what it holds (the first
// entry is the pack's content, a second one the bonus shown on its shop row). Texts come from the
// store, localized; "NaN" while the store does not know the product.

#include "game/data/BaseItemData.h"
#include "game/data/Currency.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class RecordReader;

class PurchaseData : public BaseItemData {
public:
    static constexpr std::string_view kKind = "PurchaseData";
    static constexpr std::string_view kUnknownText = "NaN";
    // Removed from store titles, which carry the app's name.
    static constexpr std::string_view kAppNameInTitle = "(Quarrion)";

    std::vector<Currency> currencyData;

    std::string GetTitleText() const;
    std::string GetDescriptionText() const;
    std::string GetPriceText() const;
    // Starts the store purchase of id; the callback gets the store's answer.
    void Buy(BuyCallback callback) override;

    void Read(RecordReader& reader);
};

} // namespace game
