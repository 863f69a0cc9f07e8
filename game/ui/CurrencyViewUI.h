#pragma once
// The lobby's currency bar: the gold and diamond icons (the catalogue's, looked up once) and the
// balances in decimal, drawn again every frame (UpdateCurrency), and the shop button. Every part may be
// absent.
//
// The shop menu belongs to the lobby: when the bar wakes, its shop button's listeners are replaced
// by one that runs openShopAction, which the lobby sets; without one a press does nothing.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

#include <functional>
#include <string_view>

namespace game {

class CurrencyViewUI : public engine::Component {
public:
    // Shows the shop menu; set by the lobby.
    static inline std::function<void()> openShopAction;

    engine::Handle<engine::UiImage> goldIcon;
    engine::Handle<engine::UiImage> diamondIcon;
    engine::Handle<engine::Text> goldText;
    engine::Handle<engine::Text> diamondText;
    engine::Handle<engine::Button> shopButton;

    void UpdateCurrency();

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "CurrencyViewUI"; }

protected:
    void Awake() override;
    void Update() override { UpdateCurrency(); }

private:
    bool iconsSet_ = false;
};

} // namespace game
