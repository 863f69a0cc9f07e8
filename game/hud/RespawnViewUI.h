#pragma once
// The respawn menu's view: who killed the player and with what, the match clock (ITimerView), the
// team scores in a team match (IScoreUpdateView), and the parameters of the player's own weapon in
// hand. When it is enabled it becomes PlayerUI's timer and score view, shows the team panel only in
// a TeamMatch, and fills the parameter rows from the local character's selected weapon: names from
// the arsenal's weapon parameter names, values from the weapon's description; row i is shown only
// while i + 1 is below the number of values, so of a weapon's four values (damage, ammunition, fire
// rate, distance) the first three are shown.

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/hud/IScoreUpdateView.h"
#include "game/hud/ITimerView.h"
#include "game/hud/ParameterWeaponEntry.h"
#include "game/ui/BaseViewUI.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class WeaponData;

class RespawnViewUI : public BaseViewUI, public ITimerView, public IScoreUpdateView {
public:
    // The arsenal's weapon parameter names (localization keys), in description order.
    static constexpr std::array<std::string_view, 4> kWeaponParameterNames{"Damage", "Ammo", "Fire Rate",
                                                                           "Distance"};

    engine::Handle<engine::Text> enemyText;
    engine::Handle<engine::Text> weaponText;
    engine::Handle<engine::Text> timerTextText;
    float _startTime = 0.0f; // game clock, when the player died
    engine::Handle<engine::GameObject> _teamScorePanel;
    engine::Handle<engine::Text> _redTeamScoreText;
    engine::Handle<engine::Text> _blueTeamScoreText;
    std::vector<engine::Handle<ParameterWeaponEntry>> parameterWeaponEntries;

    // The killer's nick and the weapon's name (either may be empty).
    void SetMessage(const std::string& enemy, const std::string& weapon);
    // The parameter rows for a weapon (none: every row hidden).
    void ShowWeaponParameters(const WeaponData* weapon);

    void UpdateTimer(const std::string& timer) override;
    void SetActive(bool value) override;
    void UpdateScoreText() override;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "RespawnViewUI"; }

protected:
    void OnEnable() override;
};

} // namespace game
