#pragma once
// Builds a character's equipment from item identifiers on every peer: the weapon entities under the
// weapon holder (in slot order; unknown ids are skipped, shifting later weapons down a slot), the
// armour models at their body parts, the parts' defense and the armour's speed bonus. The armour
// is full afterwards. Selecting a weapon is left to the caller.

#include <string>
#include <vector>

namespace game {

class BaseCharacterEntity;

class CharacterEquipment {
public:
    static void Apply(BaseCharacterEntity& character, const std::vector<std::string>& weapons,
                      const std::vector<std::string>& armour);
};

} // namespace game
