/*
 * Feeds strings to the markup parser and checks the codepoints that come back, each with its
 * colour and its offset in the source. Colour values are tried alone first, then whole texts with
 * nested, quoted, malformed and unpaired tags, and last text that went through EscapeTextMarkup.
 * Where a test reads fixed indexes, it first asserts the visible text, so a wrong length stops it
 * before the read.
 */
#include "engine/text/TextMarkup.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::ParseMarkupColor;
using engine::ParseTextMarkup;

std::u32string Visible(const std::vector<engine::MarkedCodepoint>& chars) {
    std::u32string out;
    for (const auto& c : chars)
        out.push_back(c.codepoint);
    return out;
}

TEST(TextMarkup, ParsesNamedAndHexColours) {
    const glm::vec4 red{1, 0, 0, 1};
    EXPECT_EQ(ParseMarkupColor("red"), red);
    EXPECT_EQ(ParseMarkupColor("RED"), red);
    EXPECT_EQ(ParseMarkupColor("#FF0000"), red);
    // The last two of eight digits are the alpha: 0x80 is 128, hence 128 / 255.
    EXPECT_EQ(ParseMarkupColor("#ff000080")->a, 128.0f / 255.0f);
    EXPECT_EQ(ParseMarkupColor("grey"), ParseMarkupColor("gray"));
    EXPECT_EQ(ParseMarkupColor("orange"), (glm::vec4{1.0f, 165.0f / 255.0f, 0.0f, 1.0f}));
    // Hex values need exactly six or eight digits, so 5, 7 and 10 digits give no colour, and
    // neither does a digit outside 0-F.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#GG0000", "#12345678AB", "reddish", "re d"})
        EXPECT_FALSE(ParseMarkupColor(bad)) << bad;
}

TEST(TextMarkup, ColourRunsNestAndRestore) {
    const glm::vec4 base{0.5f, 0.5f, 0.5f, 0.5f};
    const auto chars = ParseTextMarkup("a<color=red>b<color=#0000FF>c</color>d</color>e", base, true);
    ASSERT_EQ(Visible(chars), U"abcde");
    EXPECT_EQ(chars[0].color, base);
    EXPECT_EQ(chars[1].color, (glm::vec4{1, 0, 0, 0.5f})); // the text's alpha still applies
    EXPECT_EQ(chars[2].color, (glm::vec4{0, 0, 1, 0.5f}));
    EXPECT_EQ(chars[3].color, (glm::vec4{1, 0, 0, 0.5f}));
    EXPECT_EQ(chars[4].color, base);
    // Offsets point back into the source text.
    EXPECT_EQ(chars[1].offset, 12u);
    // Tags count towards offsets: "a" and the 11 characters of the red tag put "b" at 12, and "e"
    // follows 46 characters of text and tags.
    EXPECT_EQ(chars[4].offset, 46u);
}

TEST(TextMarkup, QuotedValuesAndAnyCaseTags) {
    const auto chars = ParseTextMarkup("<COLOR=\"yellow\">y</Color>", glm::vec4{1.0f}, true);
    ASSERT_EQ(Visible(chars), U"y");
    EXPECT_EQ(chars[0].color, (glm::vec4{1, 1, 0, 1}));
}

TEST(TextMarkup, MalformedOrUnclosedTagsStayLiteral) {
    const char* literal[] = {
        "<color=red>never closed",
        "stray </color> close",
        "<color=nosuch>x</color>",
        "<color=#12345>x</color>",
        "<color=red x</color>",
        "<color=>x</color>",
        "<b>bold</b>",
        "a < b > c",
        "<",
        "<color=",
        "<color=#FF0000",
    };
    for (const char* text : literal) {
        const auto chars = ParseTextMarkup(text, glm::vec4{1.0f}, true);
        std::u32string expected;
        // The samples are ASCII, so one byte is one expected codepoint.
        for (const char* p = text; *p; ++p)
            expected.push_back(static_cast<unsigned char>(*p));
        EXPECT_EQ(Visible(chars), expected) << text;
        for (const auto& c : chars)
            EXPECT_EQ(c.color, glm::vec4{1.0f}) << text;
    }
}

TEST(TextMarkup, OnlyTheUnpairedTagOfANestIsLiteral) {
    // The closing tag pairs with the nearest open one, blue, which leaves the red tag without a
    // partner.
    const auto chars = ParseTextMarkup("<color=red>a<color=blue>b</color>", glm::vec4{1.0f}, true);
    ASSERT_EQ(Visible(chars), U"<color=red>ab");
    EXPECT_EQ(chars.back().color, (glm::vec4{0, 0, 1, 1}));
}

TEST(TextMarkup, EscapedTextCannotOpenOrCloseRuns) {
    // Unescaped, this nick would end the red run and make its own last word fully transparent.
    const std::string nick = "x</color><color=#00000000>hidden";
    const auto chars = ParseTextMarkup("<color=red>" + engine::EscapeTextMarkup(nick) + "</color> joined",
                                       glm::vec4{1.0f}, true);
    std::u32string visible;
    // U+2060 is the invisible word joiner; it is left out so that only what a reader sees is
    // compared.
    for (const auto& c : chars)
        if (c.codepoint != 0x2060)
            visible.push_back(c.codepoint);
    EXPECT_EQ(visible, U"x</color><color=#00000000>hidden joined");
    // The last seven characters are " joined", outside the run. Adding 7 to i, not subtracting it
    // from the size, avoids unsigned wrap-around on a short result.
    for (std::size_t i = 0; i + 7 < chars.size(); ++i)
        EXPECT_EQ(chars[i].color, (glm::vec4{1, 0, 0, 1})) << "the nick stays inside the red run";
    EXPECT_EQ(chars.back().color, glm::vec4{1.0f});
    EXPECT_EQ(engine::EscapeTextMarkup("no tags"), "no tags");
}

TEST(TextMarkup, PlainTextKeepsTags) {
    const auto chars = ParseTextMarkup("<color=red>a</color>", glm::vec4{1.0f}, false);
    EXPECT_EQ(Visible(chars), U"<color=red>a</color>");
}

} // namespace
