#pragma once
// A named reference to a text input field.

#include "engine/ui/InputField.h"
#include "game/binding/NamedComponentReference.h"

namespace game {

class InputFieldString : public NamedComponentReference<engine::InputField> {
public:
    using NamedComponentReference::NamedComponentReference;
};

} // namespace game
