/*
 * Tests LayoutText, which turns a string, a style and a box into glyph quads, caret stops, a line
 * count and a preferred size. Expected widths are not written down as numbers but measured with
 * the same function through Width, so the tests do not depend on exact glyph metrics. LineOf and
 * StopAt read a result back by line and by byte offset. The later tests feed it markup, broken
 * UTF-8, unusable sizes and an atlas that grows in the middle of a layout.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/TextMarkup.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using engine::GlyphQuad;
using engine::LayoutText;
using engine::TextAlignH;
using engine::TextAlignV;
using engine::TextLayoutResult;
using engine::TextStyle;

// Roomy enough that the short texts laid out in it never wrap.
constexpr glm::vec2 kWide{1000.0f, 200.0f};

// Measures the text on unwrapped lines. The style is taken by value, so switching wrap off does
// not reach the caller.
float Width(std::string_view text, TextStyle style = {}) {
    style.wrap = false;
    return LayoutText(text, style, kWide).preferredSize.x;
}

// Top of each quad's line: quads on one line share a baseline, so group by rounded centre rows.
int LineOf(const TextLayoutResult& r, const GlyphQuad& q) {
    return static_cast<int>(std::lround((q.min.y + q.max.y) * 0.5f) / std::lround(r.lineHeight));
}

// Looks a caret stop up by byte offset in the source text. An unknown offset fails the test but
// returns a position, so the remaining checks still run.
glm::vec2 StopAt(const TextLayoutResult& r, std::size_t offset) {
    for (const auto& [at, position] : r.caretStops)
        if (at == offset)
            return position;
    ADD_FAILURE() << "no caret stop at " << offset;
    return glm::vec2{-1.0f};
}

TEST(TextLayout, OneLineHasAQuadPerVisibleGlyphLeftToRight) {
    const auto r = LayoutText("Battle ready", {}, kWide);
    ASSERT_TRUE(r.atlas);
    EXPECT_EQ(r.lineCount, 1);
    ASSERT_EQ(r.quads.size(), 11u); // the blank has no quad
    for (std::size_t i = 1; i < r.quads.size(); ++i)
        EXPECT_GT(r.quads[i].min.x, r.quads[i - 1].min.x);
    EXPECT_NEAR(r.preferredSize.y, r.lineHeight, 0.01f);
    // Measuring the two parts separately loses what happens where they meet, hence the tolerance
    // of a few pixels.
    EXPECT_NEAR(r.preferredSize.x, Width("Battle") + Width(" ready"), 3.0f);
    for (const auto& q : r.quads) {
        EXPECT_LT(q.min.y, q.max.y);
        EXPECT_GE(q.min.y, 0.0f);
        EXPECT_LE(q.max.y, r.lineHeight + 0.01f);
    }
}

TEST(TextLayout, UvPointAtTheGlyphsInk) {
    const auto r = LayoutText("Wg", {}, kWide);
    ASSERT_EQ(r.quads.size(), 2u);
    const engine::Image& image = r.atlas->GetImage();
    for (const auto& q : r.quads) {
        EXPECT_GT(q.uvMin.y, q.uvMax.y); // v runs up, the quad's min corner is its top
        int ink = 0;
        // Walks the quad's part of the texture one texel at a time.
        for (float u = q.uvMin.x; u < q.uvMax.x; u += 1.0f / static_cast<float>(image.Width()))
            for (float v = q.uvMax.y; v < q.uvMin.y; v += 1.0f / static_cast<float>(image.Height()))
                ink += image
                           .At(static_cast<int>(u * static_cast<float>(image.Width())),
                               image.Height() - 1 - static_cast<int>(v * static_cast<float>(image.Height())))
                           .a > 0;
        EXPECT_GT(ink, 10);
    }
}

TEST(TextLayout, WrapsAtWordsAndBreaksWordsLongerThanTheBox) {
    const float word = Width("aaaa bbbb");
    // Two words fit with 2 pixels to spare, so the third has to wrap.
    const auto r = LayoutText("aaaa bbbb cccc", {}, {word + 2.0f, 200.0f});
    EXPECT_EQ(r.lineCount, 2);
    ASSERT_EQ(r.quads.size(), 12u);
    // Blanks have no quads, so 0 to 7 are the first two words and 8 to 11 are "cccc".
    EXPECT_EQ(LineOf(r, r.quads[7]), 0);
    EXPECT_EQ(LineOf(r, r.quads[8]), 1);
    EXPECT_LT(r.quads[8].min.x, 3.0f);                              // "cccc" starts its line
    EXPECT_NEAR(r.preferredSize.x, Width("aaaa bbbb cccc"), 0.01f); // unwrapped width

    const float box = Width("aaaaaa");
    // Six letters fit the box, so 24 make four lines. The half pixel keeps rounding from pushing
    // the sixth one out.
    const auto broken = LayoutText(std::string(24, 'a'), {}, {box + 0.5f, 500.0f});
    EXPECT_EQ(broken.lineCount, 4);
    EXPECT_EQ(broken.quads.size(), 24u); // no glyph lost
    // Ink may reach slightly past a glyph's advance, so the right edge gets 2 pixels of slack.
    for (const auto& q : broken.quads)
        EXPECT_LE(q.max.x, box + 2.0f);

    const auto tiny = LayoutText("abc", {}, {1.0f, 100.0f}); // one glyph per line, never none
    EXPECT_EQ(tiny.lineCount, 3);
}

TEST(TextLayout, NoBreakSpaceKeepsFrenchPunctuationWithItsWord) {
    const std::string text = "Oui merci\u00A0!";
    // "Oui merci" alone would fit, but the mark does not, and the no-break space ties it to
    // "merci". The only place to break is the ordinary blank.
    const auto r = LayoutText(text, {}, {Width("Oui merci") + 2.0f, 200.0f});
    ASSERT_EQ(r.lineCount, 2);
    EXPECT_EQ(LineOf(r, r.quads.back()), 1);
    // Quads 0 to 2 are "Oui", so 3 is the "m".
    EXPECT_EQ(LineOf(r, r.quads[3]), 1); // "merci" went down with its "!"
}

TEST(TextLayout, WrapOffAndLineBreaks) {
    TextStyle style;
    style.wrap = false;
    EXPECT_EQ(LayoutText("aaaa bbbb cccc", style, {10.0f, 10.0f}).lineCount, 1);
    // The empty line between the two breaks counts as a line of its own.
    EXPECT_EQ(LayoutText("one\ntwo\n\nfour", style, kWide).lineCount, 4);
    const auto trailing = LayoutText("one\n", style, kWide);
    EXPECT_EQ(trailing.lineCount, 2);
    // Offset 4 lies just behind the line break of "one\n".
    EXPECT_EQ(StopAt(trailing, 4).y, trailing.lineHeight); // the caret goes to the new empty line
    EXPECT_EQ(StopAt(trailing, 4).x, 0.0f);
}

TEST(TextLayout, HorizontalAndVerticalAlignment) {
    const glm::vec2 box{300.0f, 120.0f};
    const float w = Width("Shop");
    struct Case {
        // left and top give where the first character's caret stop should be, in box coordinates.
        TextAlignH h;
        TextAlignV v;
        float left, top;
    };
    const float lineHeight = LayoutText("Shop", {}, box).lineHeight;
    const Case cases[] = {
        {TextAlignH::Left, TextAlignV::Top, 0.0f, 0.0f},
        {TextAlignH::Center, TextAlignV::Middle, (box.x - w) / 2, (box.y - lineHeight) / 2},
        {TextAlignH::Right, TextAlignV::Bottom, box.x - w, box.y - lineHeight},
    };
    for (const auto& c : cases) {
        TextStyle style;
        style.alignH = c.h;
        style.alignV = c.v;
        const auto r = LayoutText("Shop", style, box);
        const glm::vec2 start = StopAt(r, 0);
        EXPECT_NEAR(start.x, c.left, 1.0f) << static_cast<int>(c.h);
        EXPECT_NEAR(start.y, c.top, 1.0f) << static_cast<int>(c.v);
        // The stop behind the last letter has to lie one text width further right, whatever the
        // alignment.
        EXPECT_NEAR(StopAt(r, 4).x, c.left + w, 1.0f);
    }
    // Lines of a paragraph align on their own widths, trailing blanks aside.
    TextStyle right;
    right.alignH = TextAlignH::Right;
    const auto r = LayoutText("a much longer line\nshort   ", right, {Width("a much longer line"), 100.0f});
    // The box is as wide as the first line, so the "t" of "short" must end at its right edge.
    // Counting the three trailing blanks would push it left by their width.
    EXPECT_NEAR(r.quads.back().max.x, Width("a much longer line"), 2.5f);
}

TEST(TextLayout, LineSpacingAndFractionalSizesScaleLines) {
    TextStyle style;
    const auto single = LayoutText("a\nb", style, kWide);
    style.lineSpacing = 2.0f;
    const auto twice = LayoutText("a\nb", style, kWide);
    // Offset 2 is the "b", whose stop lies one line step below the top.
    EXPECT_NEAR(StopAt(twice, 2).y, 2.0f * StopAt(single, 2).y, 0.01f);
    // The spacing stretches the step between lines but not the last line: 1 x 2 + 1 = 3 line
    // heights.
    EXPECT_NEAR(twice.preferredSize.y, 3.0f * single.lineHeight, 0.01f);

    TextStyle large;
    large.fontSize = 48.0f;
    // This expects 48 to be twice the default font size.
    EXPECT_NEAR(Width("Arsenal", large), 2.0f * Width("Arsenal"), 3.0f);
}

TEST(TextLayout, KerningTightensPairs) {
    // Kerning draws A and V together, so the pair must be narrower than its letters by more than
    // rounding could explain.
    EXPECT_LT(Width("AV"), Width("A") + Width("V") - 0.5f);
}

TEST(TextLayout, MarkupColoursQuadsAndDrawsNoTags) {
    TextStyle style;
    style.color = {1, 1, 1, 1};
    const auto r = LayoutText("a<color=red>bc</color>d<color=#00FF0080>e</color>", style, kWide);
    ASSERT_EQ(r.quads.size(), 5u);
    EXPECT_EQ(r.quads[0].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(r.quads[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(r.quads[2].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(r.quads[3].color, glm::vec4(1, 1, 1, 1));
    // The last two digits are the alpha: hex 80 is 128, about half opaque.
    EXPECT_NEAR(r.quads[4].color.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(r.preferredSize.x, Width("abcde"), 0.01f);

    // Escaped text draws exactly its characters: the word joiners take no room and no quad.
    const auto escaped = LayoutText(engine::EscapeTextMarkup("<color=red>x</color>"), style, kWide);
    // The tags are 11 and 8 characters long and the "x" is one more, which makes 20.
    EXPECT_EQ(escaped.quads.size(), 20u);
    TextStyle plain = style;
    plain.richText = false;
    EXPECT_NEAR(escaped.preferredSize.x, Width("<color=red>x</color>", plain), 1.0f);

    // A tag that is never closed is not markup, so all 15 characters are drawn.
    const auto broken = LayoutText("<color=red>open", style, kWide);
    EXPECT_EQ(broken.quads.size(), std::string("<color=red>open").size());
    style.richText = false;
    EXPECT_EQ(LayoutText("<color=red>x</color>", style, kWide).quads.size(), 20u);
}

TEST(TextLayout, InvalidUtf8AndMissingGlyphsStillDrawSomething) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    const auto r = LayoutText("a\xFF"
                              "b",
                              {}, kWide);
    EXPECT_EQ(r.quads.size(), 3u); // the bad byte shows as U+FFFD
    const auto cjk = LayoutText("a中b", {}, kWide);
    EXPECT_EQ(cjk.quads.size(), 3u); // the ideograph shows as a box
    // The box takes up room of its own, so the text is clearly wider than "ab".
    EXPECT_GT(cjk.preferredSize.x, Width("ab") + 5.0f);
}

TEST(TextLayout, CaretStopsCoverEveryCharacterAndTheEnd) {
    const std::string text = "ab\nЖd";
    const auto r = LayoutText(text, {}, kWide);
    // The offsets count bytes: 0, 1, 2 for the break, 3 for Ж, 5 for d and 6 for the end.
    ASSERT_EQ(r.caretStops.size(), 6u); // a, b, line break, Ж (two bytes), d, end
    EXPECT_EQ(StopAt(r, 0), glm::vec2(0.0f, 0.0f));
    EXPECT_NEAR(StopAt(r, 2).x, Width("ab"), 0.01f); // the line break sits at the end of its line
    EXPECT_EQ(StopAt(r, 3), glm::vec2(0.0f, r.lineHeight));
    EXPECT_NEAR(StopAt(r, 5).x, Width("Ж"), 0.01f);
    EXPECT_NEAR(StopAt(r, text.size()).x, Width("Жd"), 0.01f);

    const auto marked = LayoutText("<color=red>x</color>", {}, kWide);
    ASSERT_EQ(marked.caretStops.size(), 2u); // tags have no stops
    // The "x" comes after the 11 bytes of the opening tag, and the end stop lies behind the
    // closing tag at byte 20.
    EXPECT_EQ(marked.caretStops[0].first, 11u);
    EXPECT_EQ(marked.caretStops[1].first, 20u);

    TextStyle centred;
    centred.alignH = TextAlignH::Center;
    const auto empty = LayoutText("", centred, {100.0f, 40.0f});
    // Empty text has no lines, yet it keeps one stop so that a caret can be shown, here at half
    // the box width.
    EXPECT_EQ(empty.lineCount, 0);
    ASSERT_EQ(empty.caretStops.size(), 1u);
    EXPECT_EQ(empty.caretStops[0].second.x, 50.0f);
}

TEST(TextLayout, RandomBytesNeverBreakTheLayout) {
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 random(11);
    // Mixes parts of colour tags and whitespace with the bytes of Ж and €, plus two that are not
    // valid alone. Picking at random often splits the longer characters.
    const std::string alphabet = "<>/=#color abc\n\t\xD0\x96\xFF\xC3\xE2\x82\xAC";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 300; ++round) {
        std::string text(pick(random) % 30, ' ');
        for (char& c : text)
            c = alphabet[pick(random)];
        // With 23 bytes to pick from, the text is 0 to 22 bytes long and the box 0 to 88 wide, so
        // a box without any width occurs too.
        const auto r = LayoutText(text, {}, {static_cast<float>(pick(random) * 4), 100.0f});
        ASSERT_FALSE(r.caretStops.empty());
        for (std::size_t i = 1; i < r.caretStops.size(); ++i)
            ASSERT_GT(r.caretStops[i].first, r.caretStops[i - 1].first) << text;
        ASSERT_EQ(r.caretStops.back().first, text.size());
    }
}

TEST(TextLayout, UnusableSizesGiveAnEmptyLayout) {
    TextStyle style;
    style.fontSize = 0.0f;
    EXPECT_TRUE(LayoutText("x", style, kWide).quads.empty());
    style.fontSize = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(LayoutText("x", style, kWide).quads.empty());
    style.fontSize = 1e30f; // the largest font, scaled up
    EXPECT_EQ(LayoutText("x", style, kWide).quads.size(), 1u);
    style.fontSize = 24.0f;
    // An infinite width never forces a wrap, and a negative height does not drop the line.
    EXPECT_EQ(LayoutText("x y", style, {std::numeric_limits<float>::infinity(), -5.0f}).lineCount, 1);
}

TEST(TextLayout, GlyphsAddedDuringALayoutThatGrowsTheAtlasUseTheNewTexture) {
    TextStyle style;
    style.fontSize = 64.0f;
    // The same style and size as the layouts below, so this is the cached font they use. Holding
    // it also keeps it from being dropped, so its atlas goes on filling.
    const auto font = engine::Font::Get(engine::FontStyle::Regular, 64);
    ASSERT_TRUE(font);
    // Lay out runs of glyphs that are not prebuilt (Greek, Armenian, Hebrew, symbols ...) until one
    // layout makes the atlas move to a larger texture; that layout's quads must sample the new one.
    char32_t next = 0x0370;
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::u32string run;
        while (run.size() < 40 && next < 0x2FFF) {
            // U+2028 and U+2029 are line and paragraph separators, not visible glyphs.
            if (font->HasGlyph(next) && next != 0x2028 && next != 0x2029)
                run.push_back(next);
            ++next;
            if (next == 0x0400)
                next = 0x0460; // Cyrillic is prebuilt
        }
        std::string text;
        // U+03A9 becomes CE A9, and U+2190 becomes E2 86 90. The run starts at U+0370, so the
        // one-byte form is not needed.
        for (char32_t c : run) { // UTF-8 by hand: all of these are below U+3000
            if (c < 0x800) {
                text += static_cast<char>(0xC0 | (c >> 6));
            } else {
                text += static_cast<char>(0xE0 | (c >> 12));
                text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
        const int before = font->AtlasSize();
        const auto r = LayoutText(text, style, kWide);
        // This run still fitted the old texture, so go on with the next one.
        if (font->AtlasSize() == before)
            continue;
        EXPECT_EQ(r.atlas, font->Atlas());
        const engine::Image& image = r.atlas->GetImage();
        // The atlas is square, so one side serves for both u and v.
        const auto size = static_cast<float>(image.Width());
        int inked = 0;
        for (const auto& q : r.quads) {
            int ink = 0;
            // v runs up and rows run down, so 1 - v gives the row: in an atlas 512 high, v = 0.75
            // is row 128.
            for (int y = static_cast<int>((1.0f - q.uvMin.y) * size);
                 y < static_cast<int>((1.0f - q.uvMax.y) * size); ++y)
                for (int x = static_cast<int>(q.uvMin.x * size); x < static_cast<int>(q.uvMax.x * size); ++x)
                    ink += image.At(x, y).a > 0;
            inked += ink > 0;
        }
        // Coordinates computed for the smaller texture would point at other places in the new one,
        // and some quads would likely come up blank.
        EXPECT_EQ(inked, static_cast<int>(r.quads.size()));
        return;
    }
    FAIL() << "the atlas never grew";
}

} // namespace
