#pragma once
// The play view: everything on screen while the player plays (the HUD's vitals, weapon bar, clock,
// feeds, crosshair and touch controls live under it). It shows the match clock (ITimerView) and,
// whenever it is enabled, becomes PlayerUI's timer view.

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/hud/ITimerView.h"
#include "game/ui/BaseViewUI.h"

namespace game {

class GameViewUI : public BaseViewUI, public ITimerView {
public:
    engine::Handle<engine::GameObject> _timerView; // the clock's object
    engine::Handle<engine::Text> _timerText;

    void UpdateTimer(const std::string& timer) override;
    void SetActive(bool value) override;

    void DeclareFields(engine::FieldVisitor& visitor) override;
    std::string_view TypeName() const override { return "GameViewUI"; }

protected:
    void OnEnable() override;
};

} // namespace game
