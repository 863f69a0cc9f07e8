/*
 * Reads, sets and exposes a slider that is looked up afresh through Get() on each call.
 */
#include "game/binding/SliderString.h"

namespace game {

float SliderString::value() const {
    engine::Slider* slider = Get();
    return slider != nullptr ? slider->Value() : 0.0f;
}

void SliderString::setValue(float v) const {
    if (engine::Slider* slider = Get())
        slider->SetValue(v);
}

engine::UiEvent<float>* SliderString::onValueChanged() const {
    engine::Slider* slider = Get();
    // Points into the slider, so the pointer must not outlive it.
    return slider != nullptr ? &slider->onValueChanged : nullptr;
}

} // namespace game
