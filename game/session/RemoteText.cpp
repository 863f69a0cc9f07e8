/*
 * Decodes text one code point at a time, leaves out control characters, and encodes the rest again
 * as UTF-8 until the limit is reached. ForDisplay then escapes the markup of that result.
 */
#include "game/session/RemoteText.h"

#include "engine/text/TextMarkup.h"
#include "engine/text/Utf8.h"

namespace game {
namespace {

// The ranges pick the shortest encoding: U+00E9 falls in the two-byte range and becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Line feeds and tabs count too, so a cleaned text stays on one line.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

} // namespace

std::string RemoteText::Clean(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t count = 0;
    std::size_t offset = 0;
    while (offset < text.size() && count < maxCharacters) {
        const auto decoded = engine::utf8::DecodeAt(text, offset);
        offset += decoded.length;
        // Skipped before the count goes up, so dropped characters do not use up the limit.
        if (IsControl(decoded.codepoint))
            continue;
        AppendUtf8(out, decoded.codepoint);
        ++count;
    }
    return out;
}

std::string RemoteText::ForDisplay(std::string_view text, std::size_t maxCharacters) {
    // Cutting comes first so that it cannot split an escape; the escaped text may be longer than
    // the limit.
    return engine::EscapeTextMarkup(Clean(text, maxCharacters));
}

} // namespace game
