#pragma once
// A character as the damage arithmetic sees it: the armour defense it has on each body part.

#include "game/data/BodyPartType.h"

namespace game {

class ICharacterDefense {
public:
    virtual ~ICharacterDefense() = default;
    virtual float GetPartDefense(BodyPartType part) const = 0;
};

} // namespace game
