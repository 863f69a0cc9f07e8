#pragma once
// A block definition: its kind, the face table that builds it and its face pictures. Init turns the
// pictures into the texture coordinates the chunk mesher puts on each face.

#include "engine/render/Sprite.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/FaceEntity.h"
#include "game/blocks/Rect.h"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace game {

struct BlockData {
    enum class BlockSideCount : std::uint8_t { ONE = 0, THREE = 1, SIX = 2 };
    using Picture = std::optional<engine::Sprite>;
    // The four texture coordinates of a face, in the order of FaceEntity::Vertices().
    using FaceUV = std::array<glm::vec2, 4>;

    BlockSideCount blockSideCount = BlockSideCount::ONE;
    std::string title;
    Picture icon;
    BlockType type = BlockType::AIR;
    BlockMesh mesh = BlockMesh::CUBE;
    Picture side, bottom, top, left, right, front, back;

    FaceUV bottomUV{}, topUV{}, leftUV{}, rightUV{}, frontUV{}, backUV{};

    // Fills the six UV arrays from the pictures: SIX uses each face's own picture, THREE uses top and
    // bottom and gives the four side faces `side`, ONE gives every face `side`.
    void Init();

    // The picture's rectangle in texture units; the zero rectangle for a missing picture or one whose
    // texture size is unknown.
    static Rect GetRect(const Picture& sprite);
    // (x, y), (x, y + height), (x + width, y + height), (x + width, y).
    static FaceUV GetVectors(const Rect& rect);

    const FaceUV& GetUV(FaceEntity::BlockSide face) const;

    // Solid cubes hide their neighbours' faces and are what characters collide with.
    bool IsSolidCube() const { return type == BlockType::SOLID && mesh == BlockMesh::CUBE; }
};

} // namespace game
