/*
 * Gives the interface access to the match clock. On each enable it registers itself with the
 * existing PlayerUI, if there is one; UpdateTimer then writes the text, and SetActive switches the
 * timer object, not this component's own.
 */
#include "game/hud/GameViewUI.h"

#include "engine/core/ComponentRegistry.h"
#include "game/hud/PlayerUI.h"

namespace game {

QUARRION_REGISTER_COMPONENT(GameViewUI)

void GameViewUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("_timerView", _timerView);
    visitor.Field("_timerText", _timerText);
}

void GameViewUI::UpdateTimer(const std::string& timer) {
    if (engine::Text* text = _timerText.Get())
        text->text = timer;
}

void GameViewUI::SetActive(bool value) {
    if (engine::GameObject* timer = _timerView.Get())
        timer->SetActive(value);
}

void GameViewUI::OnEnable() {
    if (PlayerUI* hud = PlayerUI::Existing())
        hud->SetTimerView(*this);
}

} // namespace game
