#pragma once
// A named reference to an animator.

#include "engine/render/Animator.h"
#include "game/binding/NamedComponentReference.h"

namespace game {

class AnimatorString : public NamedComponentReference<engine::Animator> {
public:
    using NamedComponentReference::NamedComponentReference;
};

} // namespace game
