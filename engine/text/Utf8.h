#pragma once
// Defensive UTF-8 decoding: every byte sequence decodes to code points without reading past the end.
// Malformed sequences (stray continuation bytes, truncated or overlong forms, surrogates, values above
// U+10FFFF) each become one U+FFFD for their longest valid-looking prefix, as Unicode recommends.

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine::utf8 {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

struct DecodedCodepoint {
    char32_t codepoint = 0;
    std::size_t offset = 0; // first byte in the text
    std::size_t length = 0; // bytes it took (at least 1)
};

// Decodes the code point that starts at `offset` (which must be below text.size()).
DecodedCodepoint DecodeAt(std::string_view text, std::size_t offset);
std::vector<DecodedCodepoint> Decode(std::string_view text);
std::u32string DecodeToString(std::string_view text);

} // namespace engine::utf8
