#pragma once
// The lobby's discounted offers: one catalogue item at a time, sold for game currency at a discount
// for a limited time. The offers rotate through the authored list: when the current offer's time
// has run out ("Offer Reward Next"), or on the frame after it was bought, the next record becomes
// current (back to the first after the last) and its time starts.
//
// Create() fills the offers view (the content below, handed to `change`) the first time the view
// needs it; the rotation calls it again. Once per program run it also counts the lobby session;
// every gameSessionsToShow sessions the offer is marked for showing.
//
// An empty list, or a stored position outside the list, leaves nothing to offer: the offers view is
// disabled (setViewEnabled(false)) with a warning and the rotation stays off.
//
// The list is the record named by dataResource (see assets/Resources/README.md), read when the
// manager initializes. A scene singleton of the lobby. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "game/Scripts/Manager/TimeSpan.h"
#include "game/Scripts/Util/SceneSingleton.h"
#include "game/data/Currency.h"
#include "game/data/GameItemData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace game {

class GameDataBase;

class OffersManager : public SceneSingleton<OffersManager> {
public:
    struct OfferTime {
        int32_t hours = 0;
        int32_t minutes = 0;
        int32_t seconds = 0;
        TimeSpan Span() const { return TimeSpan(hours, minutes, seconds); }
    };
    struct Data {
        std::string id;
        std::string title;
        std::shared_ptr<GameItemData> rewardItem; // its price is rewardItem->currencyData
        float discount = 0.0f;                    // 0.25: a quarter off
        OfferTime offerTime;
    };
    // What the offers view shows of the current offer (its Change call).
    struct Content {
        engine::ResourceRef texture;
        engine::ResourceRef icon; // the item's small picture, shown when there is no large one
        std::string title;        // "Get" and the item's title
        std::string discount;     // "Discount {0:0}%"
        std::string buy;          // "Buy for {0:0}"
        int32_t currencyIndex = 0;
        Currency currency; // the discounted price
        std::string time;  // the time until midnight; the view shows the offer's time left each frame
    };

    static constexpr std::string_view kDefaultResource = "Data/Offers/Offers";
    static constexpr std::string_view OfferItemIndexKey = "Offer Item Index Key";
    static constexpr std::string_view OfferGameSessionsCount = "Offer Game Sessions Count Key";
    static inline bool isDebug = false;
    // The lobby session of this run was counted.
    static inline bool IsCounted = false;

    std::string dataResource = std::string(kDefaultResource);
    int32_t gameSessionsToShow = 2;
    bool isOfferEnabled = true;
    std::vector<Data> dataList;

    // The view: new content, the buy button's interactable state, the view's enabled state.
    std::function<void(const Content&)> change;
    std::function<void(bool)> setBuyInteractable;
    std::function<void(bool)> setViewEnabled;

    // Reads the record into this manager; false (logged) when it cannot, leaving it unchanged.
    // Offers naming an item the catalogue does not list, with a discount outside [0, 1) or no
    // time, are logged and left out.
    bool ReadData(engine::Resources& resources, std::string_view name);
    bool ReadData(engine::Resources& resources, std::string_view name, const GameDataBase& catalogue);

    void Create();
    // The buy button's action.
    void Buy();

    // The record at the stored position; null when there is none.
    const Data* CurrentData() const;
    static int32_t CurrentIndex();
    static int32_t CurrentSessionsCount();
    // The discounted price of a record: its item's price times (1 - discount), rounded up.
    static Currency Price(const Data& data);
    const Content& CurrentContent() const { return _content; }
    bool IsBuyInteractable() const { return _isBuyInteractable; }
    bool IsViewEnabled() const { return _isViewEnabled; }
    bool IsShowOffer() const { return _isShowOffer; }
    // "{0:00}:{1:00}:{2:00}" of the time left of the current offer, and of the time until midnight.
    static std::string TimeLeftText();
    static std::string UntilNextDayText();

    void Update() override;
    void DeclareFields(engine::FieldVisitor& visitor) override;

protected:
    void Initialize() override;

private:
    bool HasCurrent(std::string_view operation);
    void SetBuyInteractable(bool value);
    void DisableView(std::string_view reason);

    Content _content;
    bool _isCreated = false;
    bool _isShowOffer = false;
    bool _isOfferBuyed = false;
    bool _isBuyInteractable = false;
    bool _isViewEnabled = true;
};

} // namespace game
