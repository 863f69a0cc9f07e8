/*
 * Shows and sells a store pack by looking its id up in PurchaseManager. The product is asked for
 * again on each call and nothing is cached here, so a text changes from the placeholder to the
 * real one once the store knows the product.
 */
#include "game/data/PurchaseData.h"

#include "game/Scripts/Monetization/Purchase/PurchaseManager.h"
#include "game/data/RecordReader.h"

namespace game {

std::string PurchaseData::GetTitleText() const {
    const auto product = PurchaseManager::GetStoreProduct(id);
    if (!product)
        return std::string(kUnknownText);
    std::string text = product->title;
    // The search resumes at the cut, because the text after it has moved down to that position.
    for (auto at = text.find(kAppNameInTitle); at != std::string::npos; at = text.find(kAppNameInTitle, at))
        text.erase(at, kAppNameInTitle.size());
    return text;
}

std::string PurchaseData::GetDescriptionText() const {
    const auto product = PurchaseManager::GetStoreProduct(id);
    return product ? product->description : std::string(kUnknownText);
}

std::string PurchaseData::GetPriceText() const {
    const auto product = PurchaseManager::GetStoreProduct(id);
    return product ? product->priceString : std::string(kUnknownText);
}

void PurchaseData::Buy(BuyCallback callback) {
    PurchaseManager::BuyProduct(id, std::move(callback));
}

void PurchaseData::Read(RecordReader& reader) {
    BaseItemData::Read(reader);
    reader.Field("currencyData", currencyData);
}

} // namespace game
