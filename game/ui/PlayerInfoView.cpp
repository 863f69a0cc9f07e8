/*
 * Copies the player's level and experience from PlayerManager into two labels and a slider when
 * the component starts. Nothing here listens for later changes, so call UpdatePlayerExp() again to
 * refresh a bar already on screen.
 */
#include "game/ui/PlayerInfoView.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/Scripts/Manager/PlayerManager.h"
#include "game/data/ExpCalc.h"

#include <string>

namespace game {

QUARRION_REGISTER_COMPONENT(PlayerInfoView)

void PlayerInfoView::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("levelText", levelText);
    visitor.Field("experienceText", experienceText);
    visitor.Field("experienceSlider", experienceSlider);
}

void PlayerInfoView::UpdatePlayerExp() {
    const int32_t level = PlayerManager::GetLevel();
    const int32_t experience = PlayerManager::GetExp();
    const int32_t need = ExpCalc::GetNextExp(level);
    if (engine::Text* text = levelText.Get())
        text->text = std::to_string(level);
    if (engine::Text* text = experienceText.Get())
        text->text = LocalizationManager::Localize(kExperienceKey, {experience, need});
    // 150 experience of a needed 600 puts the slider at 0.25. The casts avoid integer division,
    // which would give 0, and the test avoids dividing by zero.
    if (engine::Slider* slider = experienceSlider.Get())
        slider->SetValue(need > 0 ? static_cast<float>(experience) / static_cast<float>(need) : 0.0f);
}

} // namespace game
