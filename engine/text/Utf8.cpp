/*
 * Decodes UTF-8 one code point at a time. DecodeAt does all the checking and reports how many
 * bytes it took; Decode and DecodeToString step forward by that length. As it is at least 1, their
 * loops end on any input.
 */
#include "engine/text/Utf8.h"

#include <string>

namespace engine::utf8 {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

} // namespace

DecodedCodepoint DecodeAt(std::string_view text, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80u)
        return {lead, offset, 1};

    // Length and the allowed range of the second byte (Unicode Table 3-7: no overlong forms, no
    // surrogates, nothing above U+10FFFF).
    std::size_t length = 0;
    unsigned char secondMin = 0x80u, secondMax = 0xBFu;
    char32_t value = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, so they end in the last branch, as do stray
    // continuation bytes and 0xF5 upwards.
    if (lead >= 0xC2u && lead <= 0xDFu) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        length = 3;
        value = lead & 0x0Fu;
        if (lead == 0xE0u)
            secondMin = 0xA0u;
        else if (lead == 0xEDu)
            secondMax = 0x9Fu;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
        length = 4;
        value = lead & 0x07u;
        if (lead == 0xF0u)
            secondMin = 0x90u;
        else if (lead == 0xF4u)
            secondMax = 0x8Fu;
    } else {
        return {kReplacementCharacter, offset, 1};
    }

    std::size_t used = 1;
    while (used < length) {
        if (offset + used >= text.size())
            return {kReplacementCharacter, offset, used};
        const auto byte = static_cast<unsigned char>(text[offset + used]);
        const bool valid = used == 1 ? (byte >= secondMin && byte <= secondMax) : IsContinuation(byte);
        // The offending byte is not consumed but decoded afresh by the next call: E2 82 41 gives
        // U+FFFD with length 2, then "A".
        if (!valid)
            return {kReplacementCharacter, offset, used};
        // Each further byte adds six bits: for E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3Fu);
        ++used;
    }
    return {value, offset, length};
}

std::vector<DecodedCodepoint> Decode(std::string_view text) {
    std::vector<DecodedCodepoint> out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const DecodedCodepoint cp = DecodeAt(text, offset);
        out.push_back(cp);
        offset += cp.length;
    }
    return out;
}

std::u32string DecodeToString(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const DecodedCodepoint cp = DecodeAt(text, offset);
        out.push_back(cp.codepoint);
        offset += cp.length;
    }
    return out;
}

} // namespace engine::utf8
