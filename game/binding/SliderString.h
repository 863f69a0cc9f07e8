#pragma once
// A named reference to a slider, with its value and its change event.

#include "engine/ui/Slider.h"
#include "game/binding/NamedComponentReference.h"

namespace game {

class SliderString : public NamedComponentReference<engine::Slider> {
public:
    using NamedComponentReference::NamedComponentReference;

    // 0 while unset. Setting goes through the slider (clamped; its listeners hear the change).
    float value() const;
    void setValue(float v) const;
    // The slider's change event; null while the reference is unset.
    engine::UiEvent<float>* onValueChanged() const;
};

} // namespace game
