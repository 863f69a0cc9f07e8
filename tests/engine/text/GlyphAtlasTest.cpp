/*
 * Tests the atlas that packs glyph bitmaps into one square texture. Insert takes a size with one
 * coverage byte per pixel and returns the rectangle it chose, or nothing when it refuses. The
 * tests then read the texture's image back at those rectangles, before and after the atlas has
 * grown.
 */
#include "engine/text/GlyphAtlas.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A bitmap of one coverage value throughout, so that checking a single pixel tells which block it
// came from.
std::vector<std::uint8_t> Solid(int width, int height, std::uint8_t value) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), value);
}

TEST(GlyphAtlas, PacksWithoutOverlapAndWritesCoverageAsAlpha) {
    engine::GlyphAtlas atlas(64);
    std::vector<engine::PixelRect> rects;
    for (int i = 0; i < 20; ++i) {
        // Coverage runs from 10 to 29, a different value for each block, so one block written over
        // another would show.
        const auto rect = atlas.Insert(7, 9, Solid(7, 9, static_cast<std::uint8_t>(10 + i)));
        ASSERT_TRUE(rect);
        rects.push_back(*rect);
    }
    for (std::size_t a = 0; a < rects.size(); ++a)
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            const auto &p = rects[a], &q = rects[b];
            // Two blocks are apart when the padding fits between them on at least one of the four
            // sides.
            const bool apart = p.x + p.width + engine::GlyphAtlas::kPadding <= q.x ||
                               q.x + q.width + engine::GlyphAtlas::kPadding <= p.x ||
                               p.y + p.height + engine::GlyphAtlas::kPadding <= q.y ||
                               q.y + q.height + engine::GlyphAtlas::kPadding <= p.y;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    const engine::Image& image = atlas.GetTexture()->GetImage();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(image.At(rects[i].x, rects[i].y), (glm::u8vec4{255, 255, 255, 10 + i}));
        // Reading at x - 1 also relies on padding to the left of the very first block.
        EXPECT_EQ(image.At(rects[i].x - 1, rects[i].y).a, 0); // the padding stays empty
    }
}

TEST(GlyphAtlas, GrowsIntoANewTextureKeepingPackedPixels) {
    engine::GlyphAtlas atlas(32);
    const auto first = atlas.Insert(20, 20, Solid(20, 20, 200));
    ASSERT_TRUE(first);
    const auto oldTexture = atlas.GetTexture();
    // Two blocks of 20 need 40 pixels in either direction and 32 are available, so the atlas has
    // to double to 64.
    const auto second = atlas.Insert(20, 20, Solid(20, 20, 100));
    ASSERT_TRUE(second);
    EXPECT_EQ(atlas.Size(), 64);
    EXPECT_EQ(atlas.Generation(), 1);
    EXPECT_NE(atlas.GetTexture(), oldTexture);
    EXPECT_EQ(oldTexture->Width(), 32); // text laid out against the old texture still finds its glyphs
    EXPECT_EQ(oldTexture->GetImage().At(first->x, first->y).a, 200);
    EXPECT_EQ(atlas.GetTexture()->GetImage().At(first->x, first->y).a, 200);
    EXPECT_EQ(atlas.GetTexture()->GetImage().At(second->x, second->y).a, 100);
}

TEST(GlyphAtlas, StopsGrowingAtItsLargestSize) {
    engine::GlyphAtlas atlas(1024);
    const auto block = Solid(1000, 1000, 255);
    int packed = 0;
    // The limit of 100 ends the loop should Insert never refuse.
    while (atlas.Insert(1000, 1000, block) && packed < 100)
        ++packed;
    EXPECT_EQ(packed, 16); // 4 x 4 blocks with their padding in 4096 x 4096
    EXPECT_EQ(atlas.Size(), engine::GlyphAtlas::kMaxSize);
    // Four blocks take 4000 of the 4096 pixels, and the 96 left over, less padding, still hold a
    // block of 50.
    EXPECT_TRUE(atlas.Insert(50, 50, Solid(50, 50, 1))); // small glyphs still fit beside them
}

TEST(GlyphAtlas, RefusesWhatCannotFit) {
    engine::GlyphAtlas atlas(16);
    // The width alone equals the largest atlas, which leaves no room for padding.
    EXPECT_FALSE(atlas.Insert(engine::GlyphAtlas::kMaxSize, 4, Solid(engine::GlyphAtlas::kMaxSize, 4, 1)));
    EXPECT_FALSE(atlas.Insert(4, 4, Solid(2, 2, 1))); // fewer bytes than the size says
    EXPECT_FALSE(atlas.Insert(-1, 4, {}));
    EXPECT_TRUE(atlas.Insert(0, 0, {})); // blanks take no pixels but are fine
}

} // namespace
