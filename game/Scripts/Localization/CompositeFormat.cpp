/*
 * Fills the numbered items of a translator's text, or gives nothing once a part proves invalid.
 * Format() scans the text once, parses an item's index, alignment and spec, and hands argument and
 * spec to FormatValue(), which picks the plain form, a letter format in Standard() or a
 * placeholder pattern in Custom(). Fractional formats then go through Fixed(), which rounds
 * decimal digits, and Compose(), which trims, pads, groups and signs them. Fixed() drops the sign,
 * so Compose() needs the number as well as its text.
 */
#include "game/Scripts/Localization/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace game {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): a six-letter Cyrillic word
// of 12 bytes counts as 6. With byte lengths, Format() would pad such words too little.
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
            ++n;
    return n;
}

// A comma goes before a digit when the digits left, itself included, are a multiple of three: for
// 1234567 at i = 1 and i = 4, giving 1,234,567. The i > 0 test keeps 123456 from starting with a
// comma.
std::string Group(std::string digits) {
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// A number as the shortest decimal digits that read back as it: 0.35f is "35" with the point after
// 0 digits, not the binary value 0.3499999940395... Rounding these digits, as a designer reading the
// number would, gives "0.4" for 0.35 with one decimal.
struct DecimalDigits {
    std::string digits; // no leading zeros but for a zero value
    int point = 0;      // how many of `digits` stand before the decimal point (may be <= 0 or > size)
};

// The type matters: a float widened to double would give 0.34999999... for 0.35f and round down to
// 0.3. The value must be finite, since "inf" has no exponent to find; Custom() and Standard()
// check that first.
template <class T> DecimalDigits ShortestDigits(T magnitude) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer)); // "3.5e-01"
    DecimalDigits out;
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (IsDigit(c))
            out.digits.push_back(c);
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so the plus of "e+02" is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // Scientific form has one digit before its point, hence the + 1: 3.5e-01 gives digits 35 and
    // point 0, 1.2e+03 gives digits 12 and point 4.
    out.point = exponent + 1;
    return out;
}

// |value| rounded half away from zero to `decimals` places, as fixed text ("12.30"). `shift` moves
// the decimal point right (2 for a percentage) without a binary multiplication.
std::string Fixed(double value, int decimals, bool single, int shift = 0) {
    const double magnitude = std::fabs(value);
    DecimalDigits d = single ? ShortestDigits(static_cast<float>(magnitude)) : ShortestDigits(magnitude);
    std::string digits = d.digits;
    int point = d.point + shift;
    // Zeros go in front so that a digit stands before the point: 0.05 has digits 5 and point -1,
    // which become 005 and point 1.
    if (point <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - point), '0');
        point = 1;
    }
    // Shortest digits carry no trailing zeros: 1200 arrives as 12 with point 4 and is filled up
    // again.
    if (static_cast<std::size_t>(point) > digits.size())
        digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
    const std::size_t keep = static_cast<std::size_t>(point + decimals);
    if (digits.size() > keep) {
        // The first dropped digit alone decides. For 0.35 to one place the digits are 035 and keep
        // is 2, so the dropped 5 turns 03 into 04, read as 0.4.
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        // Carries leftwards through nines. 9.99 to one place turns 99 into 00, then a 1 goes in
        // front and the point moves: 100 with point 2, read as 10.0.
        for (std::size_t i = keep; up && i-- > 0;) {
            if (digits[i] == '9') {
                digits[i] = '0';
                if (i == 0) {
                    digits.insert(digits.begin(), '1');
                    ++point;
                }
            } else {
                ++digits[i];
                break;
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    std::string out = digits.substr(0, static_cast<std::size_t>(point));
    if (decimals > 0) {
        out.push_back('.');
        out.append(digits.substr(static_cast<std::size_t>(point)));
    }
    return out;
}

// Splits fixed text into integer digits and decimals, applies grouping and sign.
std::string Compose(double value, std::string_view fixed, bool group, int minInteger, int minDecimals) {
    std::string_view integer = fixed;
    std::string_view fraction;
    if (const auto dot = fixed.find('.'); dot != std::string_view::npos) {
        integer = fixed.substr(0, dot);
        fraction = fixed.substr(dot + 1);
    }
    // Zero decimals go, but not below the minimum: under 0.0# the text 1.50 becomes 1.5 and 1.00
    // becomes 1.0.
    while (fraction.size() > static_cast<std::size_t>(minDecimals) && fraction.back() == '0')
        fraction.remove_suffix(1);
    // Leading zeros beyond the minimum go ("#" placeholders).
    while (!integer.empty() && integer.front() == '0')
        integer.remove_prefix(1);
    std::string digits;
    // Required zeros come back after the strip: 7 under 000 gives 007, while 0.5 under #.## gives
    // .5 without an integer digit.
    if (integer.size() < static_cast<std::size_t>(minInteger))
        digits.append(static_cast<std::size_t>(minInteger) - integer.size(), '0');
    digits.append(integer);
    if (digits.empty() && fraction.empty())
        digits.push_back('0');
    if (group)
        digits = Group(digits);
    // Judged on the rounded digits, so -0.001 with two decimals prints 0.00 without a minus. The
    // comma is in the set because grouping has already run.
    const bool zero = digits.find_first_not_of("0,") == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string_view::npos;
    std::string out;
    out.reserve(digits.size() + fraction.size() + 2);
    if (value < 0 && !zero)
        out.push_back('-');
    out.append(digits);
    if (!fraction.empty()) {
        out.push_back('.');
        out.append(fraction);
    }
    return out;
}

// Reads the pattern into limits, then formats with them: #,0.0# sets group, minInteger 1,
// minDecimals 1 and maxDecimals 2, so 1234.5 prints 1,234.5. Other characters refuse the whole
// pattern, so literal text belongs outside the braces.
std::optional<std::string> Custom(double value, bool single, std::string_view format) {
    bool percent = false;
    bool group = false;
    bool seenDot = false;
    bool seenDigit = false;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '0' || c == '#') {
            seenDigit = true;
            if (seenDot) {
                ++maxDecimals;
                // A 0 also makes the # places before it required: .#0 demands two decimals.
                if (c == '0')
                    minDecimals = maxDecimals;
            } else if (c == '0') {
                ++minInteger;
            }
        } else if (c == '.') {
            if (seenDot)
                return std::nullopt;
            seenDot = true;
        } else if (c == ',') {
            if (seenDot || !seenDigit)
                return std::nullopt;
            group = true;
        } else if (c == '%' && i + 1 == format.size()) {
            percent = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit || maxDecimals > 15)
        return std::nullopt;
    if (!std::isfinite(value) || (percent && !std::isfinite(value * 100.0)))
        return std::nullopt;
    std::string out =
        Compose(value, Fixed(value, maxDecimals, single, percent ? 2 : 0), group, minInteger, minDecimals);
    if (percent)
        out += "%";
    return out;
}

// A precision of -1 means the format gave none: F, N and P then use two decimals, D and X add no
// zeros.
std::optional<std::string> Standard(const FormatArgument& arg, char letter, int precision) {
    const bool integer = arg.kind == FormatArgument::Kind::Integer;
    const bool single = arg.kind == FormatArgument::Kind::Float;
    const double value = arg.AsDouble();
    switch (letter) {
    case 'D':
    case 'd': {
        if (!integer)
            return std::nullopt;
        // Negating as unsigned also works for the smallest int64_t, whose magnitude does not fit
        // the signed type. The sign is added after the padding, so -5 with D3 is -005.
        const uint64_t magnitude = arg.integer < 0 ? uint64_t{0} - static_cast<uint64_t>(arg.integer)
                                                   : static_cast<uint64_t>(arg.integer);
        std::string digits = std::to_string(magnitude);
        while (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
            digits.insert(digits.begin(), '0');
        return (arg.integer < 0 ? "-" : "") + digits;
    }
    case 'X':
    case 'x': {
        if (!integer)
            return std::nullopt;
        // A negative number shows as its 64-bit two's complement: -1 gives sixteen F digits.
        std::string hex = letter == 'X' ? fmt::format("{:X}", static_cast<uint64_t>(arg.integer))
                                        : fmt::format("{:x}", static_cast<uint64_t>(arg.integer));
        while (precision > 0 && hex.size() < static_cast<std::size_t>(precision))
            hex.insert(hex.begin(), '0');
        return hex;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
        if (!std::isfinite(value))
            return std::nullopt;
        const int decimals = precision < 0 ? 2 : std::min(precision, 15);
        const bool group = letter == 'N' || letter == 'n';
        return Compose(value, Fixed(value, decimals, single), group, 1, decimals);
    }
    case 'P':
    case 'p': {
        // The product serves for the range check and the sign. The digits come from the unscaled
        // value with its point moved by two, so 0.125 with P0 gives 13 %.
        const double scaled = value * 100.0;
        if (!std::isfinite(scaled))
            return std::nullopt;
        const int decimals = precision < 0 ? 2 : std::min(precision, 15);
        return Compose(scaled, Fixed(value, decimals, single, 2), true, 1, decimals) + " %";
    }
    case 'G':
    case 'g':
        // FormatValue() answers an empty format before it reaches Standard(), so this call cannot
        // loop.
        return CompositeFormat::FormatValue(arg, {});
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> CompositeFormat::FormatValue(const FormatArgument& arg, std::string_view format) {
    switch (arg.kind) {
    case FormatArgument::Kind::Text:
        return arg.text;
    case FormatArgument::Kind::Bool:
        return std::string(arg.boolean ? "True" : "False");
    default:
        break;
    }
    if (format.empty()) {
        if (arg.kind == FormatArgument::Kind::Integer)
            return std::to_string(arg.integer);
        if (arg.kind == FormatArgument::Kind::Float)
            return fmt::format("{}", arg.single);
        return fmt::format("{}", arg.real);
    }
    const char letter = format[0];
    if ((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')) {
        const std::string_view digits = format.substr(1);
        if (digits.size() > 2)
            return std::nullopt;
        int precision = -1;
        for (char c : digits) {
            if (!IsDigit(c))
                return std::nullopt;
            // For F12 precision goes -1, 1, 12. A letter alone leaves -1, which differs from an
            // explicit 0: 2.5 with F is 2.50, with F0 it is 3.
            precision = (precision < 0 ? 0 : precision * 10) + (c - '0');
        }
        return Standard(arg, letter, precision);
    }
    return Custom(arg.AsDouble(), arg.kind == FormatArgument::Kind::Float, format);
}

std::optional<std::string> CompositeFormat::Format(std::string_view format,
                                                   std::span<const FormatArgument> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return std::nullopt; // stray closing brace
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        ++i;
        // index
        std::size_t index = 0;
        std::size_t digits = 0;
        while (i < n && IsDigit(format[i])) {
            // The digit limit keeps the index from overflowing before it is compared with the
            // argument count.
            if (++digits > 6)
                return std::nullopt;
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            ++i;
        }
        if (digits == 0 || index >= args.size())
            return std::nullopt;
        while (i < n && format[i] == ' ')
            ++i;
        // alignment
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ')
                ++i;
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            std::size_t alignDigits = 0;
            while (i < n && IsDigit(format[i])) {
                alignment = alignment * 10 + (format[i] - '0');
                // Tested at each digit, so a long run of digits stops before the int can overflow.
                if (++alignDigits > 4 || alignment > kMaxAlignment)
                    return std::nullopt;
                ++i;
            }
            if (alignDigits == 0)
                return std::nullopt;
            if (left)
                alignment = -alignment;
            while (i < n && format[i] == ' ')
                ++i;
        }
        // format string, up to the closing brace
        std::string spec;
        if (i < n && format[i] == ':') {
            ++i;
            while (i < n && format[i] != '}') {
                if (format[i] == '{')
                    return std::nullopt;
                spec.push_back(format[i]);
                ++i;
            }
        }
        if (i >= n || format[i] != '}')
            return std::nullopt; // unclosed item
        ++i;
        auto value = FormatValue(args[index], spec);
        if (!value)
            return std::nullopt;
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        const std::size_t length = CodePoints(*value);
        // The alignment is a minimum width; longer values stay uncut. {0,6:F1} of 2.25 gives 2.3
        // with three spaces before it, {0,-6:F1} puts them after it.
        if (length < width) {
            const std::string pad(width - length, ' ');
            *value = alignment < 0 ? *value + pad : pad + *value;
        }
        out += *value;
    }
    return out;
}

} // namespace game
