/*
 * Packs glyph coverage into a square texture. Insert asks Reserve for a place on a shelf; while
 * there is none it doubles the texture through Grow and asks again, then writes the coverage into
 * the alpha channel. Growth keeps the old pixels at the same coordinates, so rectangles handed out
 * earlier stay valid in the new texture. Space is never given back.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

namespace {

TextureOptions AtlasOptions() {
    return {.filter = TextureFilter::Linear, .wrap = TextureWrap::Clamp, .mipmaps = false};
}

std::shared_ptr<Texture> BlankAtlas(int size) {
    // White even where transparent, so Insert needs to write alpha only and filtering at glyph
    // edges mixes in no dark colour.
    auto texture = std::make_shared<Texture>(Image(size, size, {255, 255, 255, 0}), AtlasOptions());
    texture->name = "GlyphAtlas";
    return texture;
}

} // namespace

GlyphAtlas::GlyphAtlas(int initialSize)
    : m_size(std::clamp(static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(initialSize, 16)))), 16,
                        kMaxSize)),
      m_texture(BlankAtlas(m_size)) {}

std::optional<PixelRect> GlyphAtlas::Reserve(int width, int height) {
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    if (w > m_size || h > m_size)
        return std::nullopt;
    // The shelf with the least height to spare, among those the glyph fits without wasting more than
    // about a third of it.
    Shelf* best = nullptr;
    // A glyph 20 high needs 22 rows with padding and accepts shelves from 22 to 31 high.
    for (Shelf& shelf : m_shelves)
        if (shelf.height >= h && shelf.height <= h + h / 3 + 2 && shelf.x + w <= m_size &&
            (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (m_nextShelfY + h > m_size)
            return std::nullopt;
        m_shelves.push_back({m_nextShelfY, h, 0});
        m_nextShelfY += h;
        // Taken after push_back, which may move the shelves in memory.
        best = &m_shelves.back();
    }
    const PixelRect rect{best->x + kPadding, best->y + kPadding, width, height};
    best->x += w;
    return rect;
}

bool GlyphAtlas::Grow() {
    if (m_size >= kMaxSize)
        return false;
    const int oldSize = m_size;
    const int newSize = m_size * 2;
    auto texture = BlankAtlas(newSize);
    const auto& from = m_texture->GetImage().Pixels();
    auto& to = texture->EditImage().Pixels();
    const auto rowBytes = static_cast<std::size_t>(oldSize) * 4;
    // Rows are copied one at a time because their start moves: from 256 to 512, row 3 goes from
    // byte 3072 to byte 6144.
    for (int y = 0; y < oldSize; ++y)
        std::memcpy(to.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(newSize) * 4,
                    from.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    // Packed glyphs keep their pixels; every shelf now reaches across the new width.
    m_size = newSize;
    m_texture = std::move(texture);
    ++m_generation;
    return true;
}

std::optional<PixelRect> GlyphAtlas::Insert(int width, int height, std::span<const std::uint8_t> coverage) {
    if (width < 0 || height < 0 ||
        coverage.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;
    std::optional<PixelRect> rect = Reserve(width, height);
    // Ends at kMaxSize at the latest, where Grow returns false. A glyph 300 wide takes an atlas of
    // 64 to 512.
    while (!rect && Grow())
        rect = Reserve(width, height);
    if (!rect)
        return std::nullopt;
    if (width > 0 && height > 0) {
        // Fetched after the growth loop, since Grow replaces the texture.
        auto& pixels = m_texture->EditImage().Pixels();
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row =
                pixels.data() + (static_cast<std::size_t>(rect->y + y) * static_cast<std::size_t>(m_size) +
                                 static_cast<std::size_t>(rect->x)) *
                                    4;
            const std::uint8_t* source =
                coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x)
                row[static_cast<std::size_t>(x) * 4 + 3] = source[x];
        }
    }
    return rect;
}

} // namespace engine
