#pragma once
// A named reference to a rich text label (colour markup on); the same label type as TextString,
// kept apart because the menus' records name it apart.

#include "engine/ui/Text.h"
#include "game/binding/NamedComponentReference.h"

namespace game {

class TmpTextString : public NamedComponentReference<engine::Text> {
public:
    using NamedComponentReference::NamedComponentReference;
};

} // namespace game
