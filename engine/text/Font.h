#pragma once
// A face drawn at one pixel size, its glyphs packed into one atlas. A font made by Get() starts with
// the glyphs of every language the game is translated into (StartupGlyphs.h) and adds any other glyph
// the first time it is asked for. A code point the primary face lacks comes from the next face (the
// other style of DejaVu Sans); one no face has is drawn as a hollow box, never skipped.

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/FontFace.h"
#include "engine/text/GlyphAtlas.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct Glyph {
    PixelRect rect;         // in the atlas, y from the top; empty for blanks
    glm::vec2 offset{0.0f}; // top-left of the picture from the pen on the baseline, pixels, y down
    float advance = 0.0f;
    int face = -1; // index of the face it came from, -1 for the missing-glyph box and invisible characters
    int index = 0; // glyph index inside that face
    bool missing = false; // no face has it: drawn as the box
};

class Font {
public:
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 256;
    // Larger fonts (titles, big numbers) rasterise every glyph on first use instead of the whole
    // start-up set, which would need a very large atlas.
    static constexpr int kMaxPrebuiltPixelSize = 64;
    // Fonts kept by Get() once nothing else holds them; the least recently used go first. Layouts keep
    // their atlas texture alive on their own, so dropping a font never breaks one.
    static constexpr std::size_t kMaxCachedFonts = 24;

    // Cached per style and size (clamped to kMinPixelSize..kMaxPixelSize); none, with an error in the
    // log, when the style's font file is missing.
    static std::shared_ptr<Font> Get(FontStyle style, int pixelSize);
    // A font over the given faces (the first is the primary one; null entries are ignored) with
    // `prebuilt` rasterised at once. None without a usable face.
    static std::shared_ptr<Font> Create(std::vector<std::shared_ptr<const FontFace>> faces, int pixelSize,
                                        std::u32string_view prebuilt = {});
    // Forgets the fonts Get() made (the next Get() builds them again).
    static void ClearCache();
    static std::size_t CachedCount();

    int PixelSize() const { return m_pixelSize; }
    float LineHeight() const { return m_lineHeight; } // baseline to baseline
    float Ascent() const { return m_ascent; }         // top of the line to the baseline
    float Descent() const { return m_descent; }       // baseline to the bottom of the line (positive)
    const std::shared_ptr<Texture>& Atlas() const { return m_atlas.GetTexture(); }
    int AtlasSize() const { return m_atlas.Size(); }
    int AtlasRowsUsed() const { return m_atlas.RowsUsed(); }

    // The glyph of a code point, rasterised on first use.
    const Glyph& GetGlyph(char32_t codepoint);
    // Rasterises the code points not yet in the atlas, tallest first, which packs them tighter.
    void AddGlyphs(std::u32string_view codepoints);
    // Whether one of the faces has the code point (otherwise it shows as the box).
    bool HasGlyph(char32_t codepoint) const;
    // Extra advance between two glyphs that follow each other (0 unless both come from one face).
    float Kerning(const Glyph& first, const Glyph& second);
    std::size_t GlyphCount() const { return m_glyphs.size(); }

private:
    Font(std::vector<std::shared_ptr<const FontFace>> faces, int pixelSize, int atlasSize);
    // The glyph's metrics and picture; its atlas rectangle is still empty.
    Glyph Describe(char32_t codepoint, GlyphBitmap& bitmap) const;
    // Puts the picture into the atlas (or turns the glyph into the box when the atlas is full).
    Glyph Pack(Glyph glyph, const GlyphBitmap& bitmap);
    void AddMissingBox();

    std::vector<std::shared_ptr<const FontFace>> m_faces;
    std::vector<float> m_scales;
    int m_pixelSize;
    float m_lineHeight = 0.0f;
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    GlyphAtlas m_atlas;
    Glyph m_missingBox;
    bool m_atlasFullReported = false;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    std::unordered_map<std::uint64_t, float> m_kerning;
};

} // namespace engine
