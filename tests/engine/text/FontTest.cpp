/*
 * Tests fonts from loading to single glyphs, using the DejaVu Sans fonts installed on the system.
 * Font::Get hands out shared fonts from a cache keyed by style and size. GetGlyph then finds a
 * glyph, or draws it into the font's atlas on first use, and HasInk checks the pixels that landed
 * there. Because the cache outlives a test, glyphs added in one test are still present when
 * another asks for the same style and size.
 */
#include "engine/text/Font.h"

#include "engine/core/Log.h"
#include "engine/text/StartupGlyphs.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Font;
using engine::FontFace;
using engine::FontStyle;

// Whether the atlas has ink inside a glyph's rectangle.
bool HasInk(const Font& font, const engine::Glyph& glyph) {
    // The glyph's rectangle is in pixels of the atlas image, so it indexes the image directly. An
    // empty rectangle counts as having no ink.
    const engine::Image& image = font.Atlas()->GetImage();
    for (int y = glyph.rect.y; y < glyph.rect.y + glyph.rect.height; ++y)
        for (int x = glyph.rect.x; x < glyph.rect.x + glyph.rect.width; ++x)
            if (image.At(x, y).a > 0)
                return true;
    return false;
}

TEST(Font, SystemFontsAreCachedPerStyleAndSize) {
    const auto regular = Font::Get(FontStyle::Regular, 24);
    ASSERT_TRUE(regular) << "DejaVu Sans is missing: install fonts-dejavu-core";
    // Compares pointers: the same style and size must give the same object, not an equal one.
    EXPECT_EQ(Font::Get(FontStyle::Regular, 24), regular);
    EXPECT_NE(Font::Get(FontStyle::Bold, 24), regular);
    EXPECT_NE(Font::Get(FontStyle::Regular, 25), regular);
    // An oversized request is clamped to the largest size instead of failing.
    EXPECT_EQ(Font::Get(FontStyle::Regular, 100000)->PixelSize(), Font::kMaxPixelSize);
    EXPECT_GT(regular->Ascent(), 0.0f);
    EXPECT_GT(regular->LineHeight(), regular->Ascent());
    // At 24 pixels that makes 24 x 1.164 = 27.9.
    EXPECT_NEAR(regular->LineHeight(), 28.0f, 1.0f); // DejaVu Sans: 1.164 em
}

TEST(Font, CacheKeepsFontsInUseAndDropsTheOldestOthers) {
    // Starts from an empty cache, so fonts requested by earlier tests do not affect the count.
    Font::ClearCache();
    const auto held = Font::Get(FontStyle::Regular, 10);
    ASSERT_TRUE(held);
    // Requests twice as many sizes as the cache may hold and drops each result at once. Only size
    // 10 stays in use, although it is the oldest.
    for (int size = 11; size < 11 + 2 * static_cast<int>(Font::kMaxCachedFonts); ++size)
        Font::Get(FontStyle::Regular, size);
    EXPECT_LE(Font::CachedCount(), Font::kMaxCachedFonts);
    EXPECT_EQ(Font::Get(FontStyle::Regular, 10), held); // still cached: someone holds it
    // This is the last size the loop asked for.
    const auto recent = Font::Get(FontStyle::Regular, 10 + 2 * static_cast<int>(Font::kMaxCachedFonts));
    EXPECT_EQ(Font::Get(FontStyle::Regular, 10 + 2 * static_cast<int>(Font::kMaxCachedFonts)), recent);
}

TEST(Font, LargeFontsRasteriseOnFirstUseOnly) {
    // One pixel above the prebuilt limit, the font starts with hardly any glyphs and a small
    // atlas, and draws Ж when asked.
    const auto large = Font::Get(FontStyle::Bold, Font::kMaxPrebuiltPixelSize + 1);
    ASSERT_TRUE(large);
    EXPECT_LT(large->GlyphCount(), 5u);
    EXPECT_LE(large->AtlasSize(), 256);
    EXPECT_FALSE(large->GetGlyph(U'Ж').missing);
}

TEST(Font, EveryLanguageOfTheTranslationDocumentIsPrebuilt) {
    const auto font = Font::Get(FontStyle::Regular, 20);
    ASSERT_TRUE(font);
    const std::size_t before = font->GlyphCount();
    for (char32_t c : std::u32string(U"AzЖжЯяЁёßÄöÑñçÉÊ¿¡«»„“…"))
        EXPECT_FALSE(font->GetGlyph(c).missing) << static_cast<unsigned>(c);
    // An unchanged count shows that the lookups above found their glyphs ready; a glyph drawn on
    // demand would have raised it.
    EXPECT_EQ(font->GlyphCount(), before) << "a language's glyph was added on first use";
    EXPECT_TRUE(HasInk(*font, font->GetGlyph(U'Ж')));
    // The document's own characters are part of the start-up set.
    const std::u32string& startup = engine::StartupCharacters();
    EXPECT_NE(startup.find(U'щ'), std::u32string::npos);
    EXPECT_NE(startup.find(U'…'), std::u32string::npos);
}

TEST(Font, CollectsCharactersOfEveryStringOfADocument) {
    const auto document = nlohmann::json::parse(R"({"Ключ": ["ÿ\n", 5, {"ω": "b"}]})");
    std::u32string characters = U"a";
    engine::CollectCharacters(document, characters);
    // The result is in code point order without duplicates, and keeps the "a" that was passed in.
    // Object keys count as well as values, while the line break and the number 5 add nothing.
    EXPECT_EQ(characters, U"abÿωКлчю");
}

TEST(Font, OtherGlyphsAreAddedOnFirstUse) {
    const auto font = Font::Get(FontStyle::Regular, 22);
    ASSERT_TRUE(font);
    const std::size_t before = font->GlyphCount();
    const engine::Glyph& omega = font->GetGlyph(U'Ω'); // Greek is not prebuilt
    // The exact step of one relies on nothing having asked this cached font for Ω before.
    EXPECT_EQ(font->GlyphCount(), before + 1);
    EXPECT_FALSE(omega.missing);
    EXPECT_TRUE(HasInk(*font, omega));
    EXPECT_GT(omega.advance, 0.0f);
}

TEST(Font, GlyphsTheFaceLacksComeFromTheOtherStyleThenAsABox) {
    const auto bold = Font::Get(FontStyle::Bold, 24);
    ASSERT_TRUE(bold);
    // U+1D5A0 (mathematical sans-serif A) is drawn by DejaVu Sans regular only.
    const engine::Glyph& borrowed = bold->GetGlyph(U'\U0001D5A0');
    EXPECT_FALSE(borrowed.missing);
    // Face 0 is the font's own style, so 1 marks a glyph borrowed from the other.
    EXPECT_EQ(borrowed.face, 1);
    // No DejaVu face has CJK ideographs: a visible box with an advance, not nothing.
    EXPECT_FALSE(bold->HasGlyph(U'中'));
    const engine::Glyph& box = bold->GetGlyph(U'中');
    EXPECT_TRUE(box.missing);
    EXPECT_GT(box.advance, 0.0f);
    EXPECT_GT(box.rect.width, 0);
    EXPECT_TRUE(HasInk(*bold, box));
    // Control characters are invisible rather than boxes.
    EXPECT_FALSE(bold->GetGlyph(U'\x07').missing);
    EXPECT_EQ(bold->GetGlyph(U'\x07').advance, 0.0f);
}

TEST(Font, KernsPairsOfOneFace) {
    const auto font = Font::Get(FontStyle::Regular, 32);
    ASSERT_TRUE(font);
    EXPECT_LT(font->Kerning(font->GetGlyph(U'A'), font->GetGlyph(U'V')), 0.0f);
    // The ideograph is only a box without a face of its own, so there is nothing to kern against.
    EXPECT_EQ(font->Kerning(font->GetGlyph(U'A'), font->GetGlyph(U'中')), 0.0f);
}

TEST(Font, MissingOrBrokenFontFilesGiveNoFont) {
    std::vector<std::string> errors;
    engine::log::SetSink([&](engine::log::Level level, std::string_view, std::string_view line) {
        if (level == engine::log::Level::Error)
            errors.emplace_back(line);
    });
    EXPECT_FALSE(FontFace::Load("/nonexistent/NoSuchFont.ttf"));
    // Taken down before the assertion below, which may return early and leave the sink pointing at
    // a dead vector.
    engine::log::SetSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/NoSuchFont.ttf"), std::string::npos);

    const auto junk = std::filesystem::temp_directory_path() / "quarrion-text-junk.ttf";
    {
        std::ofstream out(junk, std::ios::binary);
        out << "this is not a font, only some bytes that claim to be";
    }
    EXPECT_FALSE(FontFace::Load(junk));
    std::filesystem::remove(junk);
    // A list holding only a null face and an empty list both yield a null font.
    EXPECT_FALSE(Font::Create({nullptr}, 24));
    EXPECT_FALSE(Font::Create({}, 24));
}

} // namespace
