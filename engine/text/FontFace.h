#pragma once
// One TrueType face read from a file and parsed by stb_truetype: glyph lookup, metrics, kerning and
// coverage bitmaps. The system faces are DejaVu Sans regular and bold (package fonts-dejavu-core).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FontStyle { Regular, Bold };

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int offsetX = 0; // left edge relative to the pen position
    int offsetY = 0; // top edge relative to the baseline (negative above it), pixels, y down
    std::vector<std::uint8_t> coverage; // width * height, rows from the top
};

class FontFace {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

    // None (and an error naming the file) when it is missing, too large or not a font.
    static std::shared_ptr<const FontFace> Load(const std::filesystem::path& path);
    // The system face of a style, loaded once; none when its file is missing.
    static std::shared_ptr<const FontFace> System(FontStyle style);
    // Where the system face of a style is looked for, first match wins.
    static std::vector<std::filesystem::path> SystemPaths(FontStyle style);

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Name() const { return m_name; }
    // 0 when the face has no glyph for the code point.
    int GlyphIndex(char32_t codepoint) const;
    // Scale from font units to pixels for a face drawn `pixelSize` pixels per em.
    float ScaleForPixelSize(float pixelSize) const;
    // In font units: ascent above the baseline (positive), descent (negative), gap between lines.
    void VerticalMetrics(int& ascent, int& descent, int& lineGap) const;
    int AdvanceWidth(int glyph) const;            // font units
    int KernAdvance(int first, int second) const; // font units
    GlyphBitmap Rasterize(int glyph, float scale) const;

private:
    FontFace();
    struct Parsed;
    std::string m_name;
    std::vector<unsigned char> m_bytes;
    std::unique_ptr<Parsed> m_parsed;
};

} // namespace engine
