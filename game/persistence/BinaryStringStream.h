#pragma once
// The binary object stream ([MS-NRBF]) whose root object is one string, as the purchases file
// holds it. Little-endian:
//   00                      stream header record
//   01 00 00 00             root object id
//   FF FF FF FF             header id (-1)
//   01 00 00 00  00 00 00 00  major and minor version (1.0)
//   06                      string object record
//   01 00 00 00             object id
//   n in 7-bit groups       length of the UTF-8 text in bytes, least significant group first,
//                           high bit set on every byte but the last (1 to 5 bytes)
//   n bytes                 the text
//   0B                      end of stream record
//
// Decoding checks every field and every length against the bytes actually present before using
// it, and refuses anything else (other records, trailing bytes, a text longer than the limit).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BinaryStringStream {
public:
    static constexpr std::size_t kMaxTextBytes = 16u * 1024u * 1024u;

    static std::vector<uint8_t> Encode(std::string_view text);
    // True and the text when the bytes are exactly such a stream; otherwise false and why.
    static bool Decode(std::span<const uint8_t> bytes, std::string& text, std::string& error);
};

} // namespace game
