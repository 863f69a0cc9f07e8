/*
 * Runs CompositeFormat::Format over two tables of cases. The first pairs a format and its
 * arguments with the exact text expected, the second lists formats that must give an empty result
 * instead of a partly filled text. Format reports failure only through that empty optional, which
 * callers have to check before they use the text.
 */
#include "game/Scripts/Localization/CompositeFormat.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using game::CompositeFormat;
using game::FormatArgument;

TEST(CompositeFormatTest, FormatsItemsAsTranslatorsWriteThem) {
    // Rounding works on the decimal digits as written: 9.995 with two decimals carries to 10.00,
    // and 0.285 as a percentage is 28.5, hence 29%. A negative number that rounds to zero loses
    // its sign, so -0.2 gives 0. D3 counts digits without the sign, so -7 gives -007.
    const struct {
        const char* format;
        std::vector<FormatArgument> args;
        const char* expected;
    } cases[] = {
        {"Day {0}", {5}, "Day 5"},
        {"{1} killed {0}", {"Ann", "Bob"}, "Bob killed Ann"},
        {"{0} and {0}", {7}, "7 and 7"},
        {"{{0}} is literal", {}, "{0} is literal"},
        {"no items", {1}, "no items"},
        {"{0:0}% off", {12.4}, "12% off"},
        {"{0:0}% off", {2.5}, "3% off"}, // half away from zero
        {"{0:0}", {-2.5}, "-3"},
        {"{0:0}", {-0.2}, "0"},
        {"{0:0}", {450}, "450"},
        {"{0:00}", {5}, "05"},
        {"{0:0.0}", {1.25f}, "1.3"},
        {"{0:0.0}", {0.35f}, "0.4"},    // the number as written, not its binary value 0.34999...
        {"{0:0.00}", {2.675}, "2.68"},  // the same for doubles
        {"{0:0.00}", {9.995}, "10.00"}, // a carry into a new digit
        {"{0:0.00}", {1e-7}, "0.00"},
        {"{0:0}", {1e20}, "100000000000000000000"},
        {"{0:P1}", {0.125f}, "12.5 %"},
        {"{0:0%}", {0.285f}, "29%"},
        {"{0:0.##}", {1.5}, "1.5"},
        {"{0:0.##}", {2.0}, "2"},
        {"{0:#,0}", {1234567}, "1,234,567"},
        {"{0:0%}", {0.25}, "25%"},
        {"{0:F2}", {3.14159}, "3.14"},
        {"{0:F0}", {3}, "3"},
        {"{0:N0}", {12345.6}, "12,346"},
        {"{0:D3}", {7}, "007"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:X2}", {255}, "FF"},
        {"{0:x}", {255}, "ff"},
        {"{0:P0}", {0.5}, "50 %"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {true}, "True"},
        {"{0:0}", {"text"}, "text"}, // texts ignore formats
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0,3}]", {"Ёж"}, "[ Ёж]"}, // padding counts characters, not bytes
    };
    for (const auto& c : cases) {
        const auto result = CompositeFormat::Format(c.format, c.args);
        // Stops the test at the first refused format, since the result is dereferenced next.
        ASSERT_TRUE(result.has_value()) << c.format;
        EXPECT_EQ(*result, c.expected) << c.format;
    }
}

TEST(CompositeFormatTest, RefusesTextsThatDoNotFitTheirArguments) {
    // Refused are an index without an argument, unbalanced braces, an index that is no plain
    // number, oversized indexes, widths and precisions, D and X with a fraction, and unknown or
    // malformed number formats.
    const struct {
        const char* format;
        std::vector<FormatArgument> args;
    } cases[] = {
        {"{0}", {}},       {"{1}", {5}},         {"{0", {5}},        {"0}", {5}},       {"{}", {5}},
        {"{a}", {5}},      {"{-1}", {5}},        {"{9999999}", {5}}, {"{0,}", {5}},     {"{0,100000}", {5}},
        {"{0:D2}", {2.5}}, {"{0:X}", {1.5}},     {"{0:Q}", {5}},     {"{0:F123}", {5}}, {"{0:0.0.0}", {5}},
        {"{0:abc}", {5}},  {"{0:0{1}}", {5, 6}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(CompositeFormat::Format(c.format, c.args).has_value()) << c.format;
}
