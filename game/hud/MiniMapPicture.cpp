/*
 * Paints the mini-map's images pixel by pixel on the CPU. Draw first works out a colour for each
 * block kind through TopColour, then finds the highest visible block of each column, and last
 * paints the columns shaded by height. Dot and Arrow turn a signed distance to a shape into alpha
 * through Coverage. Nothing is kept between calls, so a changed arena needs a new Draw.
 */
#include "game/hud/MiniMapPicture.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/blocks/BlockArena.h"
#include "game/blocks/BlockData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace game {
namespace {

// The fallback of TopColour for a block without a usable picture; types other than water and plant
// come out grey.
glm::u8vec4 KindColour(const BlockData& block) {
    switch (block.type) {
    case BlockType::WATER:
        return {58, 112, 196, 255};
    case BlockType::PLANT:
        return {70, 128, 52, 255};
    case BlockType::SOLID:
    case BlockType::AIR:
        break;
    }
    return {128, 128, 128, 255};
}

// Seen from above: anything but air and the small plants (grass, flowers) standing on a block.
bool SeenFromAbove(const BlockData& block) {
    return block.type != BlockType::AIR && block.mesh != BlockMesh::PLANT && block.mesh != BlockMesh::CUSTOM;
}

// Truncates to whole steps and caps at 255, so 240 * 1.15 = 276 becomes 255. The alpha of the
// input is dropped and the result is opaque.
glm::u8vec4 Scale(glm::u8vec4 c, float f) {
    const auto s = [f](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f));
    };
    return {s(c.r), s(c.g), s(c.b), 255};
}

// Coverage of a pixel by a shape given as a signed distance (negative inside), for soft edges.
std::uint8_t Coverage(float distance) {
    // The edge is one pixel wide: a distance of -0.5 or less gives 255, 0 gives 127, and 0.5 or
    // more gives 0.
    return static_cast<std::uint8_t>(std::clamp(0.5f - distance, 0.0f, 1.0f) * 255.0f);
}

} // namespace

glm::u8vec4 MiniMapPicture::TopColour(const BlockData& block) {
    // A block without a top picture is judged by its side picture.
    const BlockData::Picture& picture = block.top ? block.top : block.side;
    if (!picture || picture->texture.empty())
        return KindColour(block);
    engine::TextureOptions options;
    options.filter = engine::TextureFilter::Nearest;
    options.wrap = engine::TextureWrap::Clamp;
    const auto texture = engine::TextureCache::Load(picture->texture, options);
    if (!texture || texture->Width() <= 0)
        return KindColour(block);
    const engine::Image& image = texture->GetImage();
    // Flips the rectangle to image rows: in an image 64 high, y = 48 with height 16 gives top = 64
    // - 64 = 0.
    const engine::PixelRect& r = picture->rect;
    // The rectangle's y counts from the texture's bottom; the picture's rows run from the top.
    const int top = image.Height() - (r.y + r.height);
    // Sums are weighted by alpha, so clear pixels do not darken the average: one opaque pixel of
    // red 200 beside one clear pixel gives 200, not 100.
    std::array<double, 3> sum{};
    double weight = 0.0;
    // Both loops are cut to the image, so a rectangle reaching past its border reads no pixel
    // outside it.
    for (int y = std::max(top, 0); y < std::min(top + r.height, image.Height()); ++y)
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, image.Width()); ++x) {
            const glm::u8vec4 p = image.At(x, y);
            const double a = p.a / 255.0;
            sum[0] += p.r * a;
            sum[1] += p.g * a;
            sum[2] += p.b * a;
            weight += a;
        }
    // Zero when the picture is fully clear or its rectangle misses the image; dividing would then
    // fail.
    if (weight <= 0.0)
        return KindColour(block);
    return {static_cast<std::uint8_t>(sum[0] / weight), static_cast<std::uint8_t>(sum[1] / weight),
            static_cast<std::uint8_t>(sum[2] / weight), 255};
}

engine::Image MiniMapPicture::Draw(const BlockArena& arena, const std::vector<BlockData>& blocks,
                                   int pixelsPerBlock) {
    const glm::ivec3 size = arena.Size();
    if (size.x <= 0 || size.y <= 0 || size.z <= 0 || pixelsPerBlock <= 0)
        return {};
    // Keeps the longer side within kMaxPixels by using fewer pixels per block: 400 blocks at 4
    // pixels become 1024 / 400 = 2. The outer max holds the scale at 1 when that division gives 0.
    const int scale = std::max(1, std::min(pixelsPerBlock, kMaxPixels / std::max(size.x, size.z)));

    // A grid cell is a std::uint8_t, so 256 entries cover each possible kind without a range
    // check. Kinds beyond the end of blocks stay unseen and are looked through.
    std::array<glm::u8vec4, 256> colours{};
    std::array<bool, 256> seen{};
    for (std::size_t i = 0; i < blocks.size() && i < colours.size(); ++i) {
        seen[i] = SeenFromAbove(blocks[i]);
        if (seen[i])
            colours[i] = TopColour(blocks[i]);
    }

    // The highest visible block of every column (-1: none) and its colour.
    std::vector<int> height(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.z), -1);
    std::vector<glm::u8vec4> colour(height.size(), glm::u8vec4(24, 28, 36, 255));
    const auto at = [&](int x, int z) {
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(size.x) + x;
    };
    for (int z = 0; z < size.z; ++z)
        for (int x = 0; x < size.x; ++x)
            for (int y = size.y - 1; y >= 0; --y) {
                // The scan runs downwards and stops at the first visible block. Kind 0 counts as
                // empty whatever blocks[0] says.
                const std::uint8_t kind = arena.grid.Get({x, y, z});
                if (kind == 0 || !seen[kind])
                    continue;
                height[at(x, z)] = y;
                colour[at(x, z)] = colours[kind];
                break;
            }

    // At least 1, so an arena one layer high does not divide by zero below.
    const float top = static_cast<float>(std::max(size.y - 1, 1));
    engine::Image image(size.x * scale, size.z * scale, glm::u8vec4(24, 28, 36, 255));
    for (int z = 0; z < size.z; ++z)
        for (int x = 0; x < size.x; ++x) {
            const int h = height[at(x, z)];
            if (h < 0)
                continue;
            // The factor runs from 0.6 at the floor to 1.15 at the top layer; with 11 layers,
            // height 5 gives 0.6 + 0.55 * 0.5 = 0.875.
            const glm::u8vec4 base = Scale(colour[at(x, z)], 0.6f + 0.55f * static_cast<float>(h) / top);
            const glm::u8vec4 edge = Scale(base, 0.62f);
            // A higher neighbour to the left or beyond (larger z) darkens that side of the column.
            const bool higherLeft = x > 0 && height[at(x - 1, z)] > h;
            const bool higherBeyond = z + 1 < size.z && height[at(x, z + 1)] > h;
            // Image rows run against z: with 10 blocks in z and scale 4, z = 9 starts at row 0 and
            // z = 0 at row 36.
            const int row0 = (size.z - 1 - z) * scale;
            for (int py = 0; py < scale; ++py)
                for (int px = 0; px < scale; ++px) {
                    // Pixel column 0 touches the left neighbour, and pixel row 0 touches the one
                    // at z + 1, because of the flipped rows.
                    const bool darker = (higherLeft && px == 0) || (higherBeyond && py == 0);
                    // At one pixel per block the edge would replace the column's whole colour, so
                    // it is left out.
                    image.Set(x * scale + px, row0 + py, darker && scale > 1 ? edge : base);
                }
        }
    return image;
}

engine::Image MiniMapPicture::Dot(int size) {
    engine::Image image(size, size, glm::u8vec4(255, 255, 255, 0));
    const float c = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres to a circle of radius c - 1; for size 16 the centre is 8
            // and the radius 7, which leaves a pixel of room for the soft edge.
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c) - (c - 1.0f);
            // The colour stays white where alpha is 0, so filtered sampling does not bring a dark
            // rim into the edge.
            image.Set(x, y, {255, 255, 255, Coverage(d)});
        }
    return image;
}

engine::Image MiniMapPicture::Arrow(int size) {
    engine::Image image(size, size, glm::u8vec4(255, 255, 255, 0));
    const float s = static_cast<float>(size);
    // A head with a notched back: tip at the top centre, wings at the bottom corners.
    const glm::vec2 tip{s * 0.5f, s * 0.06f};
    const glm::vec2 left{s * 0.1f, s * 0.92f};
    const glm::vec2 notch{s * 0.5f, s * 0.7f};
    const glm::vec2 right{s * 0.9f, s * 0.92f};
    // The points must follow the outline in order, since neighbours in the array form the edges
    // and the last joins the first.
    const std::array<glm::vec2, 4> poly{tip, right, notch, left};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Signed distance to the polygon: the nearest edge, negative inside (even-odd rule).
            float best = 1e9f;
            bool inside = false;
            // j trails i by one and starts at the last point, so the first edge tested is the
            // closing one, left to tip.
            for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                const glm::vec2 a = poly[j];
                const glm::vec2 b = poly[i];
                const glm::vec2 ab = b - a;
                // t is the nearest place along the edge, held to 0..1 so that beyond an end the
                // distance is taken to the corner.
                const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                best = std::min(best, glm::length(p - (a + ab * t)));
                // Counts the edges crossed to the right of p; an odd count means inside. The first
                // test fails for a level edge, which keeps the division away from zero.
                if (((a.y > p.y) != (b.y > p.y)) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            image.Set(x, y, {255, 255, 255, Coverage(inside ? -best : best)});
        }
    return image;
}

} // namespace game
