#pragma once
// One row of the rewards view: the caption (`time`, "Day 3" or "15 Min" in the current language),
// the reward (`reward`, "+100"), one picture per currency in CurrencyType order (`iconList`, only
// the row's currency shown), the taken mark (`toggle`, on = taken; shown, not pressed) and the
// collect button (`getButton`). Show() draws a RewardEntryState; what the button does is set with
// SetGetAction(). The row is the template "Prefabs/UI/Rewards/RewardEntry".

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "game/Scripts/Manager/RewardEntryState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

class RewardEntry : public engine::Component {
public:
    engine::Handle<engine::Text> time;
    engine::Handle<engine::Text> reward;
    std::vector<engine::Handle<engine::UiImage>> iconList;
    engine::Handle<engine::Toggle> toggle;
    engine::Handle<engine::Button> getButton;

    // Draws the state; the caption is localized again only when its key, its number or the
    // language changed.
    void Show(const RewardEntryState& state);
    // What a press of getButton does (replaces the previous action).
    void SetGetAction(std::function<void()> action);

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "RewardEntry"; }

private:
    std::string captionKey_;
    int32_t captionValue_ = 0;
    std::string captionLanguage_;
    std::optional<engine::UiEvent<>::ListenerId> getListener_;
};

} // namespace game
