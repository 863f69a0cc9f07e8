/*
 * Registers the timer component and exposes its text handle under the field name "timerText".
 */
#include "game/hud/TimerViewUI.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

QUARRION_REGISTER_COMPONENT(TimerViewUI)

void TimerViewUI::DeclareFields(engine::FieldVisitor& visitor) {
    visitor.Field("timerText", timerText);
}

} // namespace game
