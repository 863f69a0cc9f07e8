/*
 * Shows the offer that OffersManager supplies and sends purchases back to it. Instance() finds and
 * caches the view, and Initialize() wires the buttons and hooks the view into the manager through
 * three callbacks: content, buy button state and availability. Show() hooks in again before it
 * calls Create(), so that content the manager reports reaches Change(), which fills the widgets.
 * Callbacks hold handles instead of pointers and do nothing once the view is gone.
 */
#include "game/ui/OffersMenuUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/Util/CanvasExtension.h"
#include "game/binding/CollectorScript.h"

namespace game {

QUARRION_REGISTER_COMPONENT(OffersMenuUI)

void OffersMenuUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("openButton", openButton);
    visitor.Field("fieldButtonClose", fieldButtonClose);
    visitor.Field("image", image);
    visitor.Field("buyButton", buyButton);
    visitor.Field("titleText", titleText);
    visitor.Field("discountText", discountText);
    visitor.Field("timeText", timeText);
    visitor.Field("buyText", buyText);
    visitor.Field("currencyList", currencyList);
}

OffersMenuUI* OffersMenuUI::Instance() {
    OffersMenuUI* view = s_instance.Get();
    // The static handle outlives a scene, so a dead view or one being destroyed is looked up again
    // through the collector.
    if (view == nullptr || view->IsDestroying()) {
        CollectorScript* collector = CollectorScript::Instance();
        view = collector != nullptr ? collector->GetSceneGameObject<OffersMenuUI>(true) : nullptr;
        if (view == nullptr)
            return nullptr;
        s_instance = view->GetHandleAs<OffersMenuUI>();
    }
    // Runs on each call because the view may be found before its Awake(); after the first time it
    // returns at once.
    view->Initialize();
    return view;
}

void OffersMenuUI::Awake() {
    Initialize();
}

void OffersMenuUI::Initialize() {
    if (initialized_)
        return;
    // Set before the wiring, so a nested call cannot add the button listeners twice.
    initialized_ = true;
    const engine::Handle<OffersMenuUI> self = GetHandleAs<OffersMenuUI>();
    if (engine::Button* open = openButton.Get())
        open->onClick.AddListener([self] {
            if (OffersMenuUI* view = self.Get())
                view->Show();
        });
    if (engine::Button* close = fieldButtonClose.Get())
        close->onClick.AddListener([self] {
            if (OffersMenuUI* view = self.Get())
                view->Hide();
        });
    BindManager();
    SetEnabled(true);
    Hide();
}

OffersManager* OffersMenuUI::BindManager() {
    // Without a manager nothing is hooked here; Show() tries again each time it is called.
    OffersManager* offers = OffersManager::Instance();
    if (offers == nullptr)
        return nullptr;
    const engine::Handle<OffersMenuUI> self = GetHandleAs<OffersMenuUI>();
    // Assignment replaces the previous callback, so binding again on every Show() leaves one
    // receiver, not several.
    offers->change = [self](const OffersManager::Content& content) {
        if (OffersMenuUI* view = self.Get())
            view->Change(
                content.texture, content.title, content.discount, content.buy, content.currencyIndex,
                content.currency,
                [] {
                    // The manager is looked up when the click comes, so the button keeps no
                    // pointer to one that may be gone by then.
                    if (OffersManager* manager = OffersManager::Instance())
                        manager->Buy();
                },
                content.icon);
    };
    offers->setBuyInteractable = [self](bool value) {
        if (OffersMenuUI* view = self.Get())
            if (engine::Button* buy = view->buyButton.Get())
                buy->interactable = value;
    };
    offers->setViewEnabled = [self](bool value) {
        if (OffersMenuUI* view = self.Get())
            view->SetAvailable(value);
    };
    // Only the disabled state is applied here. An enabled manager leaves the open button as it is,
    // and later changes arrive through setViewEnabled.
    if (!offers->IsViewEnabled())
        SetAvailable(false);
    return offers;
}

void OffersMenuUI::Show() {
    OffersManager* offers = BindManager();
    if (offers == nullptr || !offers->IsViewEnabled())
        return;
    BaseViewUI::Show();
    offers->Create();
    // Reads the current state directly, since a change signalled before the callbacks were bound
    // would not have reached the button.
    if (engine::Button* buy = buyButton.Get())
        buy->interactable = offers->IsBuyInteractable();
}

void OffersMenuUI::Change(const engine::ResourceRef& texture, const std::string& title,
                          const std::string& discount, const std::string& buy, int currencyIndex,
                          const Currency& currency, std::function<void()> buyAction,
                          const engine::ResourceRef& fallbackPicture) {
    _currency = currency;
    if (engine::RawImage* picture = image.Get()) {
        picture->texture = texture;
        // Assigning the reference does not mean a texture was found, so the result is checked
        // before the fallback is used. Sizing comes after this choice because it must work on the
        // picture finally shown.
        if (picture->GetTexture() == nullptr && !fallbackPicture.name.empty())
            picture->texture = fallbackPicture;
        CanvasExtension::SizeToParentHeight(*picture);
    }
    if (engine::Text* label = discountText.Get())
        label->text = discount;
    if (engine::Text* label = titleText.Get())
        label->text = title;
    if (engine::Text* label = timeText.Get())
        label->text = OffersManager::UntilNextDayText();
    if (engine::Button* button = buyButton.Get()) {
        // Change() can run many times. Without this, three content updates would leave three
        // listeners and one click would buy three times. It also drops listeners added to this
        // button elsewhere.
        button->onClick.RemoveAllListeners();
        if (buyAction)
            button->onClick.AddListener(std::move(buyAction));
    }
    if (engine::Text* label = buyText.Get())
        label->text = buy;
    for (std::size_t i = 0; i < currencyList.size(); ++i)
        if (engine::GameObject* icon = currencyList[i].Get())
            icon->SetActive(static_cast<int>(i) == currencyIndex);
}

void OffersMenuUI::Update() {
    if (engine::Text* label = timeText.Get())
        label->text = OffersManager::TimeLeftText();
}

void OffersMenuUI::SetAvailable(bool available) {
    if (engine::Button* open = openButton.Get())
        open->GetGameObject().SetActive(available);
    // Losing availability also closes a view that is open; becoming available brings back just the
    // open button, not the view.
    if (!available)
        Hide();
}

} // namespace game
