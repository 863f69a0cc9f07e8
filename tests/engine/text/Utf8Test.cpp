/*
 * Checks the UTF-8 decoder in two ways: a table of byte strings with the exact codepoints they
 * must give, and random bytes held only to rules that apply to any input. Malformed bytes become
 * U+FFFD and decoding carries on after them.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

using engine::utf8::kReplacementCharacter;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

// A cut-off sequence such as E2 82 gives one U+FFFD. In E0 80 AF the second byte may not follow
// E0, so the three bytes are replaced one by one.
TEST(Utf8, DecodesValidAndReplacesMalformedSequences) {
    const DecodeCase cases[] = {
        {"ascii", "Ab1", U"Ab1"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"cyrillic", "\xD0\x96\xD1\x8F", U"\u0416\u044F"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated at end", "a\xE2\x82", U"a\uFFFD"},
        {"truncated before ascii",
         "\xE2\x82"
         "a",
         U"\uFFFDa"},
        {"overlong two bytes", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead bytes", "\xFF\xFE", U"\uFFFD\uFFFD"},
        {"lead then lead", "\xC3\xC3\xA9", U"\uFFFD\u00E9"},
        {"embedded nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::utf8::DecodeToString(c.bytes), c.expected) << c.name;
}

TEST(Utf8, RandomBytesDecodeIntoContiguousCodepoints) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 500; ++round) {
        std::string text(static_cast<std::size_t>(byte(random) % 40), '\0');
        for (char& c : text)
            c = static_cast<char>(byte(random));
        // Each codepoint must start where the one before it ended, so the lengths add up to the
        // size of the text. An empty text has no codepoints and a sum of 0.
        std::size_t expectedOffset = 0;
        for (const auto& cp : engine::utf8::Decode(text)) {
            ASSERT_EQ(cp.offset, expectedOffset);
            ASSERT_GE(cp.length, 1u);
            ASSERT_LE(cp.codepoint, 0x10FFFFu);
            ASSERT_FALSE(cp.codepoint >= 0xD800 && cp.codepoint <= 0xDFFF);
            expectedOffset += cp.length;
        }
        ASSERT_EQ(expectedOffset, text.size());
    }
}

} // namespace
