#pragma once
// One face of a block's mesh: a unit quad given by its first corner and two edges, relative to the
// block centre. Its four vertices are corner, corner + up, corner + up + right and corner + right.

#include "engine/render/Sprite.h"
#include "game/blocks/Rect.h"

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

namespace game {

struct FaceEntity {
    enum class BlockSide : std::uint8_t { LEFT = 0, RIGHT = 1, BACK = 2, FRONT = 3, BOTTOM = 4, TOP = 5 };
    static constexpr std::array<BlockSide, 6> BlockSides{BlockSide::LEFT,  BlockSide::RIGHT,  BlockSide::BACK,
                                                         BlockSide::FRONT, BlockSide::BOTTOM, BlockSide::TOP};

    BlockSide side = BlockSide::LEFT;
    std::optional<engine::Sprite> texture; // unset in the shared tables
    glm::vec3 corner{0.0f};
    glm::vec3 up{0.0f};
    glm::vec3 right{0.0f};
    bool flip = false;           // the two triangles' winding is reversed
    glm::vec3 transparent{0.0f}; // the face's outward normal
    Rect uv;                     // the face's area in a 2 x 2 atlas

    void SetUV(const Rect& rect) { uv = rect; }
    Rect GetUV() const { return uv; }

    // The four corners in order: corner, corner + up, corner + up + right, corner + right.
    std::array<glm::vec3, 4> Vertices() const {
        return {corner, corner + up, corner + up + right, corner + right};
    }

    // The two triangles as indices into Vertices(), counter-clockwise seen from the side the normal
    // points to. Unflipped faces wind 0-2-1 / 0-3-2, flipped ones 0-1-2 / 0-2-3.
    static constexpr std::array<std::uint32_t, 6> TriangleOrder(bool flipped) {
        if (flipped)
            return {0, 1, 2, 0, 2, 3};
        return {0, 2, 1, 0, 3, 2};
    }
};

} // namespace game
