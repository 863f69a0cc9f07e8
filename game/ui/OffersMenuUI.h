#pragma once
// The lobby's offers view: the current offer's picture, "Get" and the item's name, the discount,
// the price on the buy button with its currency's icon, and the time the offer has left.
//
// The scene's collector finds it by its component (Instance()). Initialize() (once) connects the
// open button to Show() and the close button to Hide(), becomes the OffersManager's view (content,
// the buy button's state, the view's own enabled state) and starts hidden. Showing it the first
// time asks the manager for content (OffersManager::Create); while shown, every frame writes the
// time left. An item without its large picture shows its icon. When the manager has no offer to
// show, the view and its open button are hidden.
// The view is the template "Prefabs/UI/Offers/OffersMenu" (its object "Menu"). Main thread only.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Manager/OffersManager.h"
#include "game/data/Currency.h"
#include "game/ui/BaseViewUI.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class OffersMenuUI : public BaseViewUI {
public:
    engine::Handle<engine::Button> openButton;
    engine::Handle<engine::Button> fieldButtonClose;
    engine::Handle<engine::RawImage> image;
    engine::Handle<engine::Button> buyButton;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> discountText;
    engine::Handle<engine::Text> timeText;
    engine::Handle<engine::Text> buyText;
    std::vector<engine::Handle<engine::GameObject>> currencyList; // in CurrencyType order

    // The scene's view, found through the collector (and initialized) on first use; null when the
    // scene has none.
    static OffersMenuUI* Instance();

    void Initialize();
    void Change(const engine::ResourceRef& texture, const std::string& title, const std::string& discount,
                const std::string& buy, int currencyIndex, const Currency& currency,
                std::function<void()> buyAction, const engine::ResourceRef& fallbackPicture = {});
    void Show() override;
    const Currency& CurrentPrice() const { return _currency; }

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "OffersMenuUI"; }

protected:
    void Awake() override;
    void Update() override;

private:
    // Becomes the scene's OffersManager's view; the manager, or null.
    OffersManager* BindManager();
    void SetAvailable(bool available);

    bool initialized_ = false;
    Currency _currency;
    static inline engine::Handle<OffersMenuUI> s_instance;
};

} // namespace game
