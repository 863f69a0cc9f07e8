/*
 * Reads, switches and exposes a toggle that is looked up afresh through Get() on each call.
 */
#include "game/binding/ToggleString.h"

namespace game {

bool ToggleString::isOn() const {
    engine::Toggle* toggle = Get();
    return toggle != nullptr && toggle->IsOn();
}

void ToggleString::setIsOn(bool on) const {
    if (engine::Toggle* toggle = Get())
        toggle->SetIsOn(on);
}

engine::UiEvent<bool>* ToggleString::onValueChanged() const {
    engine::Toggle* toggle = Get();
    // Points into the toggle, so the pointer must not outlive it.
    return toggle != nullptr ? &toggle->onValueChanged : nullptr;
}

} // namespace game
