#pragma once
// The store that sells real-money products. The store service registers itself with
// PurchaseManager::UseStoreService when it is ready; until then no purchase can start.

#include "game/Scripts/Monetization/Purchase/StoreProduct.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Called once the store has an answer: (success, product id).
using PurchaseCallback = std::function<void(bool success, const std::string& id)>;

class IStoreService {
public:
    virtual ~IStoreService() = default;

    // Starts the purchase of productId; the service calls `callback` with the store's answer.
    // False when the purchase could not even start (the callback is then not called).
    virtual bool BuyProduct(std::string_view productId, PurchaseCallback callback) = 0;
    // The product when the store knows it and sells it now.
    virtual std::optional<StoreProduct> GetProduct(std::string_view productId) const = 0;
};

} // namespace game
