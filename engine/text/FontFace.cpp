/*
 * Reads TrueType files and answers questions about their glyphs through stb_truetype. Load takes
 * the whole file into m_bytes and has the library parse it; the parsed info points into those
 * bytes, so they must not be moved or changed while the face lives. System keeps one shared face
 * per style on top of Load. Advances, kerning and line metrics come out in font units for the
 * caller to scale, while Rasterize takes the scale and answers in pixels.
 */
#include "engine/text/FontFace.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stb_truetype.h>
#include <system_error>

namespace engine {

struct FontFace::Parsed {
    stbtt_fontinfo info{};
};

FontFace::FontFace() : m_parsed(std::make_unique<Parsed>()) {}
// Defined here because unique_ptr needs the complete Parsed type to delete it.
FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::Load(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxFileBytes) {
        log::Error("text", "Font file {} is missing or has an unusable size", path.string());
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    std::shared_ptr<FontFace> face(new FontFace());
    face->m_bytes.resize(static_cast<std::size_t>(size));
    // Also fails when the file did not open or holds fewer bytes than its reported size.
    if (!file.read(reinterpret_cast<char*>(face->m_bytes.data()), static_cast<std::streamsize>(size))) {
        log::Error("text", "Font file {} could not be read", path.string());
        return nullptr;
    }
    // stb_truetype trusts the tables it is given; check the few offsets it reads before anything else.
    const int offset = size < 12 ? -1 : stbtt_GetFontOffsetForIndex(face->m_bytes.data(), 0);
    // The negative offset is tested first, so stbtt_InitFont never gets the -1 of a file under 12
    // bytes.
    if (offset < 0 || stbtt_InitFont(&face->m_parsed->info, face->m_bytes.data(), offset) == 0) {
        log::Error("text", "Font file {} is not a TrueType font", path.string());
        return nullptr;
    }
    face->m_name = path.filename().string();
    return face;
}

std::vector<std::filesystem::path> FontFace::SystemPaths(FontStyle style) {
    const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const std::array<std::filesystem::path, 3> folders{"/usr/share/fonts/truetype/dejavu",
                                                       "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"};
    std::vector<std::filesystem::path> paths;
    for (const auto& folder : folders)
        paths.push_back(folder / file);
    return paths;
}

std::shared_ptr<const FontFace> FontFace::System(FontStyle style) {
    static std::array<std::shared_ptr<const FontFace>, 2> faces;
    static std::array<bool, 2> tried{};
    const auto index = static_cast<std::size_t>(style);
    if (!tried[index]) {
        // Set before the search, so a failed one is remembered: later calls for the style return
        // null at once, without searching or logging again.
        tried[index] = true;
        const auto paths = SystemPaths(style);
        for (const auto& path : paths) {
            std::error_code error;
            if (std::filesystem::exists(path, error)) {
                faces[index] = Load(path);
                break;
            }
        }
        if (!faces[index])
            log::Error("text", "No system font for {} text: install fonts-dejavu-core ({} not found)",
                       style == FontStyle::Bold ? "bold" : "regular", paths.front().string());
    }
    return faces[index];
}

int FontFace::GlyphIndex(char32_t codepoint) const {
    // Also keeps the cast to int from turning a huge value negative.
    if (codepoint > 0x10FFFF)
        return 0;
    return stbtt_FindGlyphIndex(&m_parsed->info, static_cast<int>(codepoint));
}

float FontFace::ScaleForPixelSize(float pixelSize) const {
    // Maps the em, not the ascent-to-descent height: with 2048 units per em, 16 px gives
    // 0.0078125, and an advance of 1024 units becomes 8 pixels.
    return stbtt_ScaleForMappingEmToPixels(&m_parsed->info, pixelSize);
}

void FontFace::VerticalMetrics(int& ascent, int& descent, int& lineGap) const {
    stbtt_GetFontVMetrics(&m_parsed->info, &ascent, &descent, &lineGap);
}

int FontFace::AdvanceWidth(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&m_parsed->info, glyph, &advance, &bearing);
    return advance;
}

int FontFace::KernAdvance(int first, int second) const {
    return stbtt_GetGlyphKernAdvance(&m_parsed->info, first, second);
}

GlyphBitmap FontFace::Rasterize(int glyph, float scale) const {
    GlyphBitmap bitmap;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen on the baseline with y down: (1, -12) to (9, 0) gives 8 by 12
    // pixels at offset (1, -12).
    stbtt_GetGlyphBitmapBox(&m_parsed->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    bitmap.offsetX = x0;
    bitmap.offsetY = y0;
    bitmap.width = std::max(0, x1 - x0);
    bitmap.height = std::max(0, y1 - y0);
    if (bitmap.width == 0 || bitmap.height == 0 || stbtt_IsGlyphEmpty(&m_parsed->info, glyph)) {
        bitmap.width = bitmap.height = 0;
        return bitmap;
    }
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height),
                           0);
    // Needs the same scale as the box above, or the picture would not match the buffer. The stride
    // equals the width, so rows are stored without gaps, as GlyphAtlas::Insert expects.
    stbtt_MakeGlyphBitmap(&m_parsed->info, bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width,
                          scale, scale, glyph);
    return bitmap;
}

} // namespace engine
