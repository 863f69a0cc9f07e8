/*
 * Shows the respawn menu's contents through handles to text and panel objects; a write is skipped
 * when its handle yields null. Enabling the view registers it with PlayerUI as timer and score
 * view, then fills the scores and the weapon rows once. The clock and the killer's message come in
 * only through the public methods, as nothing here polls for them.
 */
#include "game/hud/RespawnViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Scripts/Localization/LocalizationManager.h"
#include "game/characters/PlayerCharacterEntity.h"
#include "game/data/WeaponData.h"
#include "game/hud/PlayerUI.h"
#include "game/session/FusionManager.h"
#include "game/session/PhotonTeamUtil.h"

#include <fmt/format.h>

namespace game {

QUARRION_REGISTER_COMPONENT(RespawnViewUI)

void RespawnViewUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("enemyText", enemyText);
    visitor.Field("weaponText", weaponText);
    visitor.Field("timerTextText", timerTextText);
    visitor.Field("_startTime", _startTime);
    visitor.Field("_teamScorePanel", _teamScorePanel);
    visitor.Field("_redTeamScoreText", _redTeamScoreText);
    visitor.Field("_blueTeamScoreText", _blueTeamScoreText);
    visitor.Field("parameterWeaponEntries", parameterWeaponEntries);
}

void RespawnViewUI::SetMessage(const std::string& enemy, const std::string& weapon) {
    if (engine::Text* text = enemyText.Get())
        text->text = enemy;
    if (engine::Text* text = weaponText.Get())
        text->text = weapon;
}

void RespawnViewUI::ShowWeaponParameters(const WeaponData* weapon) {
    const std::vector<std::string> values =
        weapon != nullptr ? weapon->GetDescription() : std::vector<std::string>{};
    // With no weapon the value list is empty, so 1 < 0 fails at row 0 and at every later row.
    for (std::size_t i = 0; i < parameterWeaponEntries.size(); ++i) {
        ParameterWeaponEntry* entry = parameterWeaponEntries[i].Get();
        if (entry == nullptr)
            continue;
        // Adding to i instead of subtracting from size() matters: the size is unsigned, so 0 - 1
        // would wrap to a huge number. The test also keeps values[i] in range.
        const bool shown = i + 1 < values.size();
        entry->GetGameObject().SetActive(shown);
        if (!shown)
            continue;
        const std::string name = i < kWeaponParameterNames.size()
                                     ? LocalizationManager::Localize(kWeaponParameterNames[i])
                                     : std::string();
        entry->Set(name, values[i]);
    }
}

void RespawnViewUI::UpdateTimer(const std::string& timer) {
    if (engine::Text* text = timerTextText.Get())
        text->text = timer;
}

// Switches only the clock's object; the rest of the menu is untouched.
void RespawnViewUI::SetActive(bool value) {
    if (engine::Text* text = timerTextText.Get())
        text->GetGameObject().SetActive(value);
}

void RespawnViewUI::UpdateScoreText() {
    if (engine::Text* text = _redTeamScoreText.Get())
        text->text = fmt::format("{}", PhotonTeamUtil::redTeamScore);
    if (engine::Text* text = _blueTeamScoreText.Get())
        text->text = fmt::format("{}", PhotonTeamUtil::blueTeamScore);
}

void RespawnViewUI::OnEnable() {
    PlayerUI* hud = PlayerUI::Existing();
    if (hud != nullptr) {
        hud->SetTimerView(*this);
        hud->SetScoreView(*this);
    }
    if (engine::GameObject* panel = _teamScorePanel.Get())
        panel->SetActive(FusionManager::CurrentModeType() == ModeData::ModeType::TeamMatch);
    // Read at once, so the menu does not open with old numbers.
    UpdateScoreText();
    // A missing HUD and a missing character both end as a null weapon, which hides the rows.
    const PlayerCharacterEntity* character = hud != nullptr ? hud->Character() : nullptr;
    ShowWeaponParameters(character != nullptr ? character->GetSelectedWeaponData() : nullptr);
}

} // namespace game
