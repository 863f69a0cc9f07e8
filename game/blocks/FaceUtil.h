#pragma once
// The shared face tables: a unit cube, a water block (its surface 0.1 below the top) and a plant (two
// crossed quads through the centre, each listed for both facing directions). Built once, on first use.

#include "game/blocks/FaceEntity.h"

#include <array>

namespace game {

class FaceUtil {
public:
    // Indexed by BlockSide: LEFT, RIGHT, BACK, FRONT, BOTTOM, TOP.
    static const std::array<FaceEntity, 6>& facesBlock();
    static const std::array<FaceEntity, 6>& facesWater();
    // LEFT, RIGHT, BACK, FRONT.
    static const std::array<FaceEntity, 4>& facesPlant();

    // Height of the water surface above the block centre.
    static constexpr float waterSurface = 0.4f;
};

} // namespace game
