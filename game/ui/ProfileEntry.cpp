/*
 * Writes a counter with an optional translated caption to a label, and owns the event through
 * which its page asks for a refresh.
 */
#include "game/ui/ProfileEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Localization/LocalizationManager.h"

namespace game {

QUARRION_REGISTER_COMPONENT(ProfileEntry)

void ProfileEntry::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("prefix", prefix);
    visitor.Field("_text", _text);
}

engine::UiEvent<>& ProfileEntry::OnActionEvent() {
    // Created once and then kept, so listeners added earlier are still there when the page invokes
    // the event.
    if (_onActionEvent == nullptr)
        _onActionEvent = std::make_unique<engine::UiEvent<>>();
    return *_onActionEvent;
}

void ProfileEntry::UpdateText(int32_t value) {
    engine::Text* label = _text.Get();
    if (label == nullptr)
        return;
    label->text = prefix.empty() ? std::to_string(value)
                                 : LocalizationManager::Localize(prefix) + " " + std::to_string(value);
}

} // namespace game
