/*
 * Writes a reward's text and picture into the entry's widgets, skipping a widget that is not set.
 */
#include "game/ui/LevelRewardEntry.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

QUARRION_REGISTER_COMPONENT(LevelRewardEntry)

void LevelRewardEntry::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("text", text);
    visitor.Field("icon", icon);
}

void LevelRewardEntry::SetReward(const std::string& textReward, const engine::ResourceRef& iconReward) {
    if (engine::Text* label = text.Get())
        label->text = textReward;
    if (engine::UiImage* picture = icon.Get()) {
        picture->sprite = iconReward;
        // A picture without a name hides the icon's whole object; a later named one shows it
        // again.
        picture->GetGameObject().SetActive(!iconReward.name.empty());
    }
}

} // namespace game
