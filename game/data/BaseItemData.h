#pragma once
// What every sellable item has: its id (unique over all items; the store product id of a store
// pack and the key of the owned-items list), the localization key of its name and its pictures.

#include "engine/core/FieldVisitor.h"
#include "game/Scripts/Monetization/Purchase/IStoreService.h"

#include <string>

namespace game {

class RecordReader;

class BaseItemData {
public:
    // (success, id)
    using BuyCallback = PurchaseCallback;

    BaseItemData() = default;
    BaseItemData(const BaseItemData&) = default;
    BaseItemData& operator=(const BaseItemData&) = default;
    virtual ~BaseItemData() = default;

    std::string id;
    std::string title;           // localization key
    engine::ResourceRef texture; // large picture (offers)
    engine::ResourceRef icon;    // small picture (lists)

    virtual void Buy(BuyCallback callback) = 0;

    void Read(RecordReader& reader);
};

} // namespace game
