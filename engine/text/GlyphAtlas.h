#pragma once
// The picture glyphs are packed into: white RGBA pixels whose alpha is the glyph's coverage, packed
// on shelves (rows as tall as the first glyph put on them; a glyph goes on the fullest shelf that is
// tall enough without wasting much height). When a glyph no longer fits, the atlas moves to a
// texture twice as large with the packed glyphs at the same pixels, and every shelf gains the new
// width; the old texture is left as it was, so text laid out against it still draws correctly until
// it is laid out again.

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class GlyphAtlas {
public:
    static constexpr int kMaxSize = 4096;
    static constexpr int kPadding = 1; // empty pixels around every glyph, so filtering never bleeds

    explicit GlyphAtlas(int initialSize = 256);

    // Packs a coverage bitmap (width * height bytes, rows from the top); its pixel rectangle with y
    // from the top, or none when even the largest atlas is full.
    std::optional<PixelRect> Insert(int width, int height, std::span<const std::uint8_t> coverage);

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    int Size() const { return m_size; }
    // Rows from the top that hold glyphs (the rest of the texture is still free).
    int RowsUsed() const { return m_nextShelfY; }
    // Grows each time the atlas moves to a new texture.
    int Generation() const { return m_generation; }

private:
    std::optional<PixelRect> Reserve(int width, int height);
    bool Grow();

    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0; // where the next glyph goes
    };

    int m_size;
    int m_generation = 0;
    int m_nextShelfY = 0;
    std::vector<Shelf> m_shelves;
    std::shared_ptr<Texture> m_texture;
};

} // namespace engine
