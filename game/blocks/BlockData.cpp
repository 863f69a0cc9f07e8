/*
 * Converts a block's pictures into the per-face texture coordinates used for drawing. Init picks a
 * picture for each face, GetRect scales its pixels to fractions of the texture, and GetVectors
 * spreads that rectangle over four corners. The results are stored, so Init has to run again after
 * a picture or blockSideCount changes.
 */
#include "game/blocks/BlockData.h"

namespace game {

void BlockData::Init() {
    // This order must match `targets` below, since both are walked with the same index; entries 2
    // to 5 are the side faces.
    const Picture* faces[6] = {&bottom, &top, &left, &right, &front, &back};
    switch (blockSideCount) {
    case BlockSideCount::SIX:
        break;
    case BlockSideCount::THREE:
        faces[2] = faces[3] = faces[4] = faces[5] = &side;
        break;
    case BlockSideCount::ONE:
    default:
        for (auto& face : faces)
            face = &side;
        break;
    }
    FaceUV* targets[6] = {&bottomUV, &topUV, &leftUV, &rightUV, &frontUV, &backUV};
    for (int i = 0; i < 6; ++i)
        *targets[i] = GetVectors(GetRect(*faces[i]));
}

Rect BlockData::GetRect(const Picture& sprite) {
    // Also keeps the divisions below from dividing by zero.
    if (!sprite || sprite->textureWidth <= 0 || sprite->textureHeight <= 0)
        return {};
    const auto w = static_cast<float>(sprite->textureWidth);
    const auto h = static_cast<float>(sprite->textureHeight);
    // For example, x = 16 and width = 16 in a texture 128 wide give 0.125 and 0.125.
    return {static_cast<float>(sprite->rect.x) / w, static_cast<float>(sprite->rect.y) / h,
            static_cast<float>(sprite->rect.width) / w, static_cast<float>(sprite->rect.height) / h};
}

BlockData::FaceUV BlockData::GetVectors(const Rect& rect) {
    return {glm::vec2{rect.x, rect.y}, glm::vec2{rect.x, rect.y + rect.height},
            glm::vec2{rect.x + rect.width, rect.y + rect.height}, glm::vec2{rect.x + rect.width, rect.y}};
}

const BlockData::FaceUV& BlockData::GetUV(FaceEntity::BlockSide face) const {
    switch (face) {
    case FaceEntity::BlockSide::LEFT:
        return leftUV;
    case FaceEntity::BlockSide::RIGHT:
        return rightUV;
    case FaceEntity::BlockSide::BACK:
        return backUV;
    case FaceEntity::BlockSide::FRONT:
        return frontUV;
    case FaceEntity::BlockSide::BOTTOM:
        return bottomUV;
    case FaceEntity::BlockSide::TOP:
    default:
        return topUV;
    }
}

} // namespace game
