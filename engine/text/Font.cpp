/*
 * Turns code points into packed glyphs: Describe picks the first face that has the character and
 * rasterises it, Pack places the picture in the atlas, and the outcome is kept in m_glyphs, so a
 * font does this once per code point. GetGlyph runs that path for a single character, AddGlyphs
 * for a batch. Above them, Get shares fonts through a cache keyed by style and clamped size. The
 * missing-glyph box has to be made before other glyphs, because both Describe and Pack fall back
 * to it.
 */
#include "engine/text/Font.h"

#include "engine/core/Log.h"
#include "engine/text/StartupGlyphs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>

namespace engine {

namespace {

struct CachedFont {
    std::shared_ptr<Font> font;
    std::uint64_t lastUse = 0;
};

std::map<std::pair<FontStyle, int>, CachedFont>& FontCache() {
    static std::map<std::pair<FontStyle, int>, CachedFont> cache;
    return cache;
}

std::uint64_t NextUse() {
    static std::uint64_t clock = 0;
    return ++clock;
}

// Drops the least recently used font nobody else holds, when the cache is full.
void MakeRoomInCache() {
    auto& cache = FontCache();
    if (cache.size() < Font::kMaxCachedFonts)
        return;
    // A use count of 1 means only the cache holds the font. If all are in use, victim stays at
    // end(), nothing is dropped and the cache grows past kMaxCachedFonts.
    auto victim = cache.end();
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second.font.use_count() == 1 &&
            (victim == cache.end() || it->second.lastUse < victim->second.lastUse))
            victim = it;
    if (victim != cache.end())
        cache.erase(victim);
}

// Characters with no picture and no width (controls, joiners, byte-order mark).
bool IsInvisible(char32_t c) {
    // Tabs and line breaks fall under 0x20 and so get no advance; a plain space does not match and
    // takes its width from the face.
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF;
}

// Atlas side that holds `count` glyphs of a size: DejaVu's glyphs average a little over half an em
// wide and about 0.9 em tall with padding; a low guess only costs one move to a larger texture.
int EstimateAtlasSize(std::size_t count, int pixelSize) {
    // At 16 px a cell is 11.8 by 17.4 pixels, so 100 glyphs need about 20532 pixels, a side of
    // 144, rounded up to 256. With nothing prebuilt, 16 glyphs are assumed, which gives 64.
    const double cell = (0.55 * pixelSize + 2.0 * GlyphAtlas::kPadding + 1.0) *
                        (0.9 * pixelSize + 2.0 * GlyphAtlas::kPadding + 1.0);
    const double area = static_cast<double>(std::max<std::size_t>(count, 16)) * cell;
    const auto side = static_cast<unsigned>(std::ceil(std::sqrt(area)));
    return std::clamp(static_cast<int>(std::bit_ceil(side)), 64, GlyphAtlas::kMaxSize);
}

FontStyle OtherStyle(FontStyle style) {
    return style == FontStyle::Bold ? FontStyle::Regular : FontStyle::Bold;
}

} // namespace

std::shared_ptr<Font> Font::Get(FontStyle style, int pixelSize) {
    // Clamped before the key is made, so sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto& cache = FontCache();
    const auto key = std::make_pair(style, pixelSize);
    if (const auto it = cache.find(key); it != cache.end()) {
        it->second.lastUse = NextUse();
        return it->second.font;
    }
    auto primary = FontFace::System(style);
    if (!primary)
        return nullptr;
    const std::u32string_view prebuilt =
        pixelSize <= kMaxPrebuiltPixelSize ? std::u32string_view(StartupCharacters()) : std::u32string_view();
    // The other style may come back null; Create drops it and the font works with the primary face
    // alone.
    auto font = Create({std::move(primary), FontFace::System(OtherStyle(style))}, pixelSize, prebuilt);
    MakeRoomInCache();
    cache.emplace(key, CachedFont{font, NextUse()});
    return font;
}

void Font::ClearCache() {
    FontCache().clear();
}

std::size_t Font::CachedCount() {
    return FontCache().size();
}

std::shared_ptr<Font> Font::Create(std::vector<std::shared_ptr<const FontFace>> faces, int pixelSize,
                                   std::u32string_view prebuilt) {
    // The constructor dereferences each face and takes the line metrics from the first, so nulls
    // and an empty list must be ruled out here.
    std::erase(faces, nullptr);
    if (faces.empty())
        return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    std::shared_ptr<Font> font(
        new Font(std::move(faces), pixelSize, EstimateAtlasSize(prebuilt.size(), pixelSize)));
    font->AddGlyphs(prebuilt);
    return font;
}

Font::Font(std::vector<std::shared_ptr<const FontFace>> faces, int pixelSize, int atlasSize)
    : m_faces(std::move(faces)), m_pixelSize(pixelSize), m_atlas(atlasSize) {
    // m_scales runs parallel to m_faces: units per em can differ between faces, so a glyph must be
    // scaled by its own face's entry.
    for (const auto& face : m_faces)
        m_scales.push_back(face->ScaleForPixelSize(static_cast<float>(pixelSize)));
    int ascent = 0, descent = 0, lineGap = 0;
    m_faces.front()->VerticalMetrics(ascent, descent, lineGap);
    const float scale = m_scales.front();
    // Each figure is rounded on its own, so without a line gap the height may still differ from
    // ascent plus descent: 12.4 and 3.4 give 12 and 3, while their sum 15.8 gives 16.
    m_ascent = std::round(static_cast<float>(ascent) * scale);
    m_descent = std::round(static_cast<float>(-descent) * scale);
    m_lineHeight = std::round(static_cast<float>(ascent - descent + lineGap) * scale);
    AddMissingBox();
}

void Font::AddMissingBox() {
    // A hollow rectangle about as tall as a capital letter.
    const int width = std::max(3, static_cast<int>(std::lround(0.5f * static_cast<float>(m_pixelSize))));
    const int height = std::max(4, static_cast<int>(std::lround(0.7f * static_cast<float>(m_pixelSize))));
    // At 16 px the box is 8 by 11 with a 1 pixel stroke and an advance of 13. The minimum of 3 by
    // 4 keeps a hole in the middle at the smallest size.
    const int stroke = std::max(1, m_pixelSize / 16);
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < stroke || y < stroke || x >= width - stroke || y >= height - stroke)
                coverage[static_cast<std::size_t>(y * width + x)] = 255;
    m_missingBox.missing = true;
    m_missingBox.advance = std::round(static_cast<float>(width) + 0.3f * static_cast<float>(m_pixelSize));
    m_missingBox.offset = {std::round(0.15f * static_cast<float>(m_pixelSize)), static_cast<float>(-height)};
    if (const auto rect = m_atlas.Insert(width, height, coverage))
        m_missingBox.rect = *rect;
}

bool Font::HasGlyph(char32_t codepoint) const {
    return std::any_of(m_faces.begin(), m_faces.end(),
                       [codepoint](const auto& face) { return face->GlyphIndex(codepoint) != 0; });
}

Glyph Font::Describe(char32_t codepoint, GlyphBitmap& bitmap) const {
    if (IsInvisible(codepoint))
        return Glyph{};
    for (std::size_t i = 0; i < m_faces.size(); ++i) {
        const int index = m_faces[i]->GlyphIndex(codepoint);
        if (index == 0)
            continue;
        const float scale = m_scales[i];
        Glyph glyph;
        glyph.face = static_cast<int>(i);
        glyph.index = index;
        glyph.advance = static_cast<float>(m_faces[i]->AdvanceWidth(index)) * scale;
        bitmap = m_faces[i]->Rasterize(index, scale);
        glyph.offset = {static_cast<float>(bitmap.offsetX), static_cast<float>(bitmap.offsetY)};
        return glyph;
    }
    return m_missingBox;
}

Glyph Font::Pack(Glyph glyph, const GlyphBitmap& bitmap) {
    if (glyph.missing || bitmap.width <= 0 || bitmap.height <= 0)
        return glyph;
    const auto rect = m_atlas.Insert(bitmap.width, bitmap.height, bitmap.coverage);
    if (!rect) {
        if (!m_atlasFullReported)
            log::Warning("text", "Glyph atlas of {} at {} px is full; further glyphs show as boxes",
                         m_faces.front()->Name(), m_pixelSize);
        m_atlasFullReported = true;
        // The box replaces face, index and advance as well, and the caller stores it, so this code
        // point stays a box for the life of the font.
        return m_missingBox;
    }
    glyph.rect = *rect;
    return glyph;
}

// The reference stays valid as more glyphs are added, since unordered_map does not move its
// elements and m_glyphs is never erased from. Packing may switch the atlas to a new texture, so
// read Atlas() after fetching the glyphs to be drawn.
const Glyph& Font::GetGlyph(char32_t codepoint) {
    if (const auto it = m_glyphs.find(codepoint); it != m_glyphs.end())
        return it->second;
    GlyphBitmap bitmap;
    Glyph glyph = Describe(codepoint, bitmap);
    return m_glyphs.emplace(codepoint, Pack(std::move(glyph), bitmap)).first->second;
}

void Font::AddGlyphs(std::u32string_view codepoints) {
    struct Pending {
        char32_t codepoint;
        Glyph glyph;
        GlyphBitmap bitmap;
    };
    std::vector<Pending> pending;
    pending.reserve(codepoints.size());
    std::unordered_set<char32_t> seen;
    for (const char32_t c : codepoints) {
        if (m_glyphs.contains(c) || !seen.insert(c).second)
            continue;
        Pending p{c, {}, {}};
        p.glyph = Describe(c, p.bitmap);
        pending.push_back(std::move(p));
    }
    // Rasterising comes first because the height is known only then. Equal heights keep their
    // input order, so the same input gives the same layout.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.bitmap.height > b.bitmap.height; });
    m_glyphs.reserve(m_glyphs.size() + pending.size());
    for (Pending& p : pending)
        m_glyphs.emplace(p.codepoint, Pack(std::move(p.glyph), p.bitmap));
}

float Font::Kerning(const Glyph& first, const Glyph& second) {
    if (first.face < 0 || first.face != second.face)
        return 0.0f;
    // Face, first and second get separate bit ranges, which holds while glyph indices stay below
    // 2^24; TrueType indices have 16 bits. Face 1 with glyphs 36 and 57 gives 0x0001000024000039,
    // and the swapped pair has a key of its own.
    const std::uint64_t key = (static_cast<std::uint64_t>(first.face) << 48) |
                              (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first.index)) << 24) |
                              static_cast<std::uint64_t>(static_cast<std::uint32_t>(second.index));
    if (const auto it = m_kerning.find(key); it != m_kerning.end())
        return it->second;
    const auto face = static_cast<std::size_t>(first.face);
    const float kern =
        static_cast<float>(m_faces[face]->KernAdvance(first.index, second.index)) * m_scales[face];
    // Zero is stored too, so pairs without kerning are looked up in the face only once.
    m_kerning.emplace(key, kern);
    return kern;
}

} // namespace engine
