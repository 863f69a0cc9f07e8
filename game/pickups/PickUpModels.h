#pragma once
// The box-built look of each kind of pick-up, as a "Boxes" list (10 numbers a box), about 0.6 m
// across and floating half a metre up: a first-aid box, an armour vest, an ammunition crate.

#include "game/pickups/PickUpEntity.h"

#include <glm/vec4.hpp>
#include <vector>

namespace game {

class PickUpModels {
public:
    static std::vector<float> Boxes(PickUpEntity::PickUpType type);
    // The colour of the sparkle shown when one is taken.
    static glm::vec4 Glow(PickUpEntity::PickUpType type);
};

} // namespace game
