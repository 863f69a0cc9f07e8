/*
 * Copies a RewardEntryState onto the row's widgets, skipping those that are not set. Show can be
 * called every frame, so text, pictures and toggle are written only when they differ from the
 * state. The button's action is kept apart from the state and replaced through SetGetAction.
 */
#include "game/ui/RewardEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/Scripts/Localization/LocalizationManager.h"

namespace game {

QUARRION_REGISTER_COMPONENT(RewardEntry)

void RewardEntry::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("time", time);
    visitor.Field("reward", reward);
    visitor.Field("iconList", iconList);
    visitor.Field("toggle", toggle);
    visitor.Field("getButton", getButton);
}

void RewardEntry::Show(const RewardEntryState& state) {
    if (engine::Text* caption = time.Get()) {
        const std::string& language = LocalizationManager::Language();
        if (state.timeKey != captionKey_ || state.timeValue != captionValue_ ||
            language != captionLanguage_) {
            captionKey_ = state.timeKey;
            captionValue_ = state.timeValue;
            captionLanguage_ = language;
            caption->text = LocalizationManager::Localize(state.timeKey, {state.timeValue});
        }
    }
    if (engine::Text* amount = reward.Get(); amount != nullptr && amount->text != state.rewardText)
        amount->text = state.rewardText;
    // The currency type is used as an index: value 1 leaves only iconList[1] active, and a value
    // past the end hides every picture.
    const auto shownIcon = static_cast<std::size_t>(state.iconType);
    for (std::size_t i = 0; i < iconList.size(); ++i)
        if (engine::UiImage* icon = iconList[i].Get())
            if (icon->GetGameObject().ActiveSelf() != (i == shownIcon))
                icon->GetGameObject().SetActive(i == shownIcon);
    // Set without notifying, because this draws a state and is not a press the toggle's listeners
    // should react to.
    if (engine::Toggle* taken = toggle.Get(); taken != nullptr && taken->IsOn() != state.toggle)
        taken->SetIsOnWithoutNotify(state.toggle);
    if (engine::Button* button = getButton.Get())
        button->interactable = state.interactable;
}

void RewardEntry::SetGetAction(std::function<void()> action) {
    engine::Button* button = getButton.Get();
    if (button == nullptr)
        return;
    if (getListener_)
        button->onClick.RemoveListener(*getListener_);
    // Cleared even when no new action follows, so an id already removed is not passed to
    // RemoveListener again.
    getListener_.reset();
    if (action)
        getListener_ = button->onClick.AddListener(std::move(action));
}

} // namespace game
