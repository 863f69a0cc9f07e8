#pragma once
// Decodes what RpcArgsWriter wrote. Bounded like ByteReader: strings up to kMaxString bytes and
// valid UTF-8, arrays up to kMaxArray items, floats and vectors finite. A wrong tag or any bad
// value fails the reader for good; handlers read all arguments, then test Ok() (or AtEnd()).

#include "engine/net/ByteReader.h"

#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine::net {

class RpcArgsReader {
public:
    static constexpr std::size_t kMaxString = 4096;
    static constexpr std::size_t kMaxArray = 256;

    explicit RpcArgsReader(std::span<const std::uint8_t> payload) : reader_(payload) {}

    std::int32_t Int();
    bool Bool();
    float Float();
    glm::vec3 Vec3();
    std::string String();
    std::vector<std::string> StringArray();

    bool Ok() const { return reader_.Ok(); }
    // Every argument read and nothing left over.
    bool AtEnd() const { return reader_.AtEnd(); }

private:
    bool Expect(std::uint8_t tag);
    std::string Utf8();

    ByteReader reader_;
};

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

} // namespace engine::net
