/*
 * Turns marked-up UTF-8 into textured quads and caret stops. LayoutText parses the markup, fetches
 * a glyph, advance and kern for the characters, lets LineBreaker cut paragraphs into lines, and
 * then walks those lines to place quads. The characters and their Placed entries are parallel
 * arrays, and a Line is a half-open index range into both. Paragraphs are broken twice: with the
 * wrap width for the lines drawn, and without it for the preferred width.
 */
#include "engine/text/TextLayout.h"

#include "engine/core/Log.h"
#include "engine/text/TextMarkup.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Slack so that rounding in the summed advances does not wrap a text exactly as wide as the box.
constexpr float kWrapTolerance = 0.01f;
constexpr int kTabSpaces = 4;

// Blanks a line may break after (a no-break space is not one of them).
bool IsBreakingSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200B && c != 0x2007) ||
           c == 0x205F || c == 0x3000;
}

// A line may end after these, but unlike blanks they count towards its visible width.
bool BreaksAfter(char32_t c) {
    return c == U'-' || c == 0x2013 || c == 0x2014;
}

struct Placed {
    const Glyph* glyph = nullptr;
    float advance = 0.0f;
    float kern = 0.0f; // against the character before it on the same paragraph
};

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last character, trailing blanks and the line break included
    float width = 0.0f;  // without trailing blanks
};

// Asks for a whole pixel size, and tries the other style if the wanted one is not there.
// LayoutText makes up the difference by scaling: 0.4 asks for size 1, and the glyphs are then
// shrunk.
std::shared_ptr<Font> FontFor(const TextStyle& style) {
    // Clamped before rounding: a float beyond int's range has no rounded value.
    const float clamped = std::clamp(style.fontSize, 1.0f, static_cast<float>(Font::kMaxPixelSize));
    const int size = static_cast<int>(std::lround(clamped));
    if (auto font = Font::Get(style.fontStyle, size))
        return font;
    return Font::Get(style.fontStyle == FontStyle::Bold ? FontStyle::Regular : FontStyle::Bold, size);
}

// Holds references only, so both vectors must outlive it. A maxWidth of 0 or less turns wrapping
// off.
class LineBreaker {
public:
    LineBreaker(const std::vector<MarkedCodepoint>& chars, const std::vector<Placed>& placed, float maxWidth)
        : m_chars(chars), m_placed(placed), m_maxWidth(maxWidth) {}

    // Breaks the paragraph [first, last) (last at its line break or the end) into lines.
    void Paragraph(std::size_t first, std::size_t last, std::size_t lineEnd, std::vector<Line>& lines) const {
        std::size_t lineStart = first;
        // pen includes blanks, visible stops at the last non-blank character, and breakWidth is
        // the visible width at the latest allowed break.
        float pen = 0.0f, visible = 0.0f, breakWidth = 0.0f;
        std::size_t breakAt = 0;
        bool haveBreak = false;
        std::size_t i = first;
        while (i < last) {
            const char32_t c = m_chars[i].codepoint;
            const float kern = i > lineStart ? m_placed[i].kern : 0.0f;
            // Blanks never start a new line: trailing ones hang past the edge and do not affect
            // alignment.
            if (IsBreakingSpace(c)) {
                pen += kern + m_placed[i].advance;
                breakAt = i + 1;
                breakWidth = visible;
                haveBreak = true;
                ++i;
                continue;
            }
            // i > lineStart gives a line at least one character; without it, a character wider
            // than the box would be retried forever.
            if (m_maxWidth > 0.0f && i > lineStart &&
                pen + kern + m_placed[i].advance > m_maxWidth + kWrapTolerance) {
                // With no kerning, a width of 50 and advances of 10, "abc defg" overflows at e:
                // the line {0, 4, 30} is pushed, the pen restarts at 10 for the d already passed,
                // and e is tried again. Without a break to go back to, the word is cut before the
                // current character.
                if (haveBreak && breakAt > lineStart) {
                    lines.push_back({lineStart, breakAt, breakWidth});
                    lineStart = breakAt;
                } else {
                    lines.push_back({lineStart, i, visible});
                    lineStart = i;
                }
                // What is left of the word starts the new line.
                pen = 0.0f;
                // Measured anew because the first character of the new line loses its kern.
                for (std::size_t j = lineStart; j < i; ++j)
                    pen += (j > lineStart ? m_placed[j].kern : 0.0f) + m_placed[j].advance;
                visible = pen;
                haveBreak = false;
                continue;
            }
            pen += kern + m_placed[i].advance;
            visible = pen;
            if (BreaksAfter(c)) {
                breakAt = i + 1;
                breakWidth = visible;
                haveBreak = true;
            }
            ++i;
        }
        // Runs for an empty paragraph too, so a blank line still takes up a Line.
        lines.push_back({lineStart, lineEnd, visible});
    }

private:
    const std::vector<MarkedCodepoint>& m_chars;
    const std::vector<Placed>& m_placed;
    float m_maxWidth;
};

// The result is negative when the line is wider than the box: a 120 wide line centred in 100
// starts at -10.
float AlignedX(TextAlignH align, float boxWidth, float lineWidth) {
    switch (align) {
    case TextAlignH::Center:
        return std::round((boxWidth - lineWidth) * 0.5f);
    case TextAlignH::Right:
        return std::round(boxWidth - lineWidth);
    case TextAlignH::Left:
        break;
    }
    return 0.0f;
}

float AlignedY(TextAlignV align, float boxHeight, float textHeight) {
    switch (align) {
    case TextAlignV::Middle:
        return std::round((boxHeight - textHeight) * 0.5f);
    case TextAlignV::Bottom:
        return std::round(boxHeight - textHeight);
    case TextAlignV::Top:
        break;
    }
    return 0.0f;
}

float Finite(float value, float otherwise) {
    return std::isfinite(value) ? value : otherwise;
}

} // namespace

TextLayoutResult LayoutText(std::string_view utf8, const TextStyle& style, glm::vec2 boxSize) {
    TextLayoutResult result;
    if (!std::isfinite(style.fontSize) || style.fontSize <= 0.0f)
        return result;
    const std::shared_ptr<Font> font = FontFor(style);
    if (!font)
        return result;
    // An infinite or NaN width becomes 0, which also turns wrapping off.
    const glm::vec2 box{std::max(0.0f, Finite(boxSize.x, 0.0f)), std::max(0.0f, Finite(boxSize.y, 0.0f))};
    const float scale = style.fontSize / static_cast<float>(font->PixelSize());
    const float spacing = std::max(0.0f, Finite(style.lineSpacing, 1.0f));

    // Glyphs first: the atlas may move to a larger texture while they are added, so uv are worked
    // out only once every glyph is in.
    const std::vector<MarkedCodepoint> chars = ParseTextMarkup(utf8, style.color, style.richText);
    std::vector<Placed> placed(chars.size());
    const Glyph* previous = nullptr;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i].codepoint;
        if (c == U'\n') {
            previous = nullptr;
            continue;
        }
        // A tab borrows the space glyph and advances by kTabSpaces of them; it does not align to
        // tab stops.
        const Glyph& glyph = font->GetGlyph(c == U'\t' ? U' ' : c);
        // The address is used again when the quads are made, so this relies on the font not moving
        // glyphs it has handed out.
        placed[i].glyph = &glyph;
        placed[i].advance = glyph.advance * scale * (c == U'\t' ? kTabSpaces : 1);
        placed[i].kern = previous ? font->Kerning(*previous, glyph) * scale : 0.0f;
        previous = &glyph;
    }

    std::vector<Line> lines;
    const LineBreaker breaker(chars, placed, style.wrap ? box.x : 0.0f);
    const LineBreaker unwrapped(chars, placed, 0.0f);
    std::vector<Line> paragraphs;
    std::size_t first = 0;
    // Runs one past the end to close the last paragraph. A text ending in a line break thus gets
    // an empty last line for the caret to stand on.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        const bool lineBreak = i < chars.size() && chars[i].codepoint == U'\n';
        if (!lineBreak && i < chars.size())
            continue;
        const std::size_t end = lineBreak ? i + 1 : i;
        breaker.Paragraph(first, i, end, lines);
        unwrapped.Paragraph(first, i, end, paragraphs);
        first = end;
    }
    if (chars.empty())
        lines.clear();

    const float fullLine = font->LineHeight() * scale;
    const float lineStep = fullLine * spacing;
    const float ascent = font->Ascent() * scale;
    const int lineCount = static_cast<int>(lines.size());
    const float textHeight = lineCount > 0 ? static_cast<float>(lineCount - 1) * lineStep + fullLine : 0.0f;
    result.lineCount = lineCount;
    result.lineHeight = fullLine;
    for (const Line& p : paragraphs)
        result.preferredSize.x = std::max(result.preferredSize.x, p.width);
    result.preferredSize.y = textHeight;
    result.atlas = font->Atlas();

    const float atlasSize = static_cast<float>(font->AtlasSize());
    const float top = AlignedY(style.alignV, box.y, chars.empty() ? fullLine : textHeight);
    result.quads.reserve(chars.size());
    result.caretStops.reserve(chars.size() + 1);
    if (chars.empty()) {
        result.caretStops.emplace_back(0, glm::vec2{AlignedX(style.alignH, box.x, 0.0f), top});
        return result;
    }
    glm::vec2 caret{0.0f};
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float lineTop = top + static_cast<float>(l) * lineStep;
        const float baseline = std::round(lineTop + ascent);
        float pen = AlignedX(style.alignH, box.x, line.width);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            // Has to follow the same kern rule as LineBreaker, or the drawn width would differ
            // from the measured one.
            if (i > line.begin)
                pen += placed[i].kern;
            result.caretStops.emplace_back(chars[i].offset, glm::vec2{pen, lineTop});
            const Glyph* glyph = placed[i].glyph;
            if (glyph && glyph->rect.width > 0 && glyph->rect.height > 0) {
                GlyphQuad quad;
                quad.min = {std::round(pen + glyph->offset.x * scale), baseline + glyph->offset.y * scale};
                quad.max = quad.min + glm::vec2{static_cast<float>(glyph->rect.width),
                                                static_cast<float>(glyph->rect.height)} *
                                          scale;
                // The rect counts rows from the top while v runs up: y 64 in an atlas of 256 gives
                // v 0.75.
                quad.uvMin = {static_cast<float>(glyph->rect.x) / atlasSize,
                              1.0f - static_cast<float>(glyph->rect.y) / atlasSize};
                quad.uvMax = {static_cast<float>(glyph->rect.x + glyph->rect.width) / atlasSize,
                              1.0f - static_cast<float>(glyph->rect.y + glyph->rect.height) / atlasSize};
                quad.color = chars[i].color;
                result.quads.push_back(quad);
            }
            pen += placed[i].advance;
        }
        caret = {pen, lineTop};
    }
    result.caretStops.emplace_back(utf8.size(), caret);
    return result;
}

} // namespace engine
