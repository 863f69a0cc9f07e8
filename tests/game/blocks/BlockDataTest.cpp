/*
 * Checks how a block's pictures become texture coordinates for its faces. GetRect scales a
 * sprite's pixel rectangle by the texture size, GetVectors turns that into four corners, and Init
 * fills the faces according to the side count. The first test pins the two helpers to literal
 * numbers; the later ones use the helpers themselves to work out what Init should have stored, so
 * they rely on it.
 */
#include "game/blocks/BlockData.h"

#include <gtest/gtest.h>

using game::BlockData;
using game::Rect;
using Side = game::FaceEntity::BlockSide;

namespace {

// A 64 x 64 texture holds four 16-pixel tiles a side, so 48 is the last start that fits.
engine::Sprite Picture(int x, int y, int w = 16, int h = 16) {
    return {"Blocks/BlockAtlas", 64, 64, {x, y, w, h}};
}

BlockData::FaceUV Expected(const engine::Sprite& sprite) {
    return BlockData::GetVectors(BlockData::GetRect(sprite));
}

} // namespace

TEST(BlockData, GetRectScalesToTheTextureAndGetVectorsWalksTheCorners) {
    // Pixels 16 to 32 of 32 become 0.5 to 1 across, and 0 to 16 become 0 to 0.5 down.
    const engine::Sprite sprite{"atlas", 32, 32, {16, 0, 16, 16}};
    EXPECT_EQ(BlockData::GetRect(sprite), (Rect{0.5f, 0.0f, 0.5f, 0.5f}));
    const auto uv = BlockData::GetVectors(BlockData::GetRect(sprite));
    EXPECT_EQ(uv[0], glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(uv[1], glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(uv[2], glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(uv[3], glm::vec2(1.0f, 0.0f));
}

TEST(BlockData, MissingPictureOrUnknownTextureSizeGivesZeroPoints) {
    EXPECT_EQ(BlockData::GetRect(std::nullopt), Rect{});
    // With a texture size of 0 there is nothing to divide by, so the result is the empty
    // rectangle, as for no picture at all.
    EXPECT_EQ(BlockData::GetRect(engine::Sprite{"atlas", 0, 0, {16, 0, 16, 16}}), Rect{});

    BlockData block;
    block.blockSideCount = BlockData::BlockSideCount::SIX;
    block.top = Picture(0, 0);
    block.Init();
    for (const auto& p : block.bottomUV)
        EXPECT_EQ(p, glm::vec2(0.0f));
    EXPECT_EQ(block.topUV, Expected(*block.top));
}

TEST(BlockData, SideCountChoosesWhichPicturesTheFacesUse) {
    // Seven different tiles, so a face that took the wrong picture cannot match by chance.
    const auto side = Picture(0, 0), top = Picture(16, 0), bottom = Picture(32, 0);
    const auto left = Picture(0, 16), right = Picture(16, 16), front = Picture(32, 16),
               back = Picture(48, 16);

    BlockData three;
    three.blockSideCount = BlockData::BlockSideCount::THREE;
    three.side = side;
    three.top = top;
    three.bottom = bottom;
    three.right = right; // ignored: THREE gives every side face `side`
    three.Init();
    for (auto face : {Side::LEFT, Side::RIGHT, Side::FRONT, Side::BACK})
        EXPECT_EQ(three.GetUV(face), Expected(side)) << static_cast<int>(face);
    EXPECT_EQ(three.topUV, Expected(top));
    EXPECT_EQ(three.bottomUV, Expected(bottom));

    BlockData six;
    six.blockSideCount = BlockData::BlockSideCount::SIX;
    six.side = side;
    six.top = top;
    six.bottom = bottom;
    six.left = left;
    six.right = right;
    six.front = front;
    six.back = back;
    six.Init();
    EXPECT_EQ(six.leftUV, Expected(left));
    EXPECT_EQ(six.rightUV, Expected(right));
    EXPECT_EQ(six.frontUV, Expected(front));
    EXPECT_EQ(six.backUV, Expected(back));
    EXPECT_EQ(six.topUV, Expected(top));
    EXPECT_EQ(six.bottomUV, Expected(bottom));

    // The copy brings along the six faces already worked out, so a face that Init failed to
    // overwrite would still show its old picture.
    BlockData one = six;
    one.blockSideCount = BlockData::BlockSideCount::ONE;
    one.Init();
    for (auto face : game::FaceEntity::BlockSides)
        EXPECT_EQ(one.GetUV(face), Expected(side)) << static_cast<int>(face);
}
