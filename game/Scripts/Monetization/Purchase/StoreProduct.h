#pragma once
// What the store tells about one of its products, localized for the player.

#include <string>

namespace game {

struct StoreProduct {
    std::string id;
    std::string title; // as the store lists it, e.g. "1000 Gold (Quarrion)"
    std::string description;
    std::string priceString; // the localized price, e.g. "$0.99"
};

} // namespace game
