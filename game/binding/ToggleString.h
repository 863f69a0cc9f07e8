#pragma once
// A named reference to a toggle, with its state and its change event.

#include "engine/ui/Toggle.h"
#include "game/binding/NamedComponentReference.h"

namespace game {

class ToggleString : public NamedComponentReference<engine::Toggle> {
public:
    using NamedComponentReference::NamedComponentReference;

    // False while unset. Setting goes through the toggle (its listeners hear the change).
    bool isOn() const;
    void setIsOn(bool on) const;
    // The toggle's change event; null while the reference is unset.
    engine::UiEvent<bool>* onValueChanged() const;
};

} // namespace game
