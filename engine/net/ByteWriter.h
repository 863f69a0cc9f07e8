/*
 * Builds a message in a byte vector that the writer owns. Writes append in call order with no type
 * tags or padding, so the reader must ask for the same types in the same sequence. The finished
 * bytes are then either viewed in place or moved out.
 */
#pragma once
// Appends little-endian values to a byte buffer. Strings carry a 32-bit length.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>
#include <vector>

namespace engine::net {

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t reserve) { bytes_.reserve(reserve); }

    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U16(std::uint16_t v);
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v);
    void Vec3(const glm::vec3& v);
    void Quat(const glm::quat& q);
    void String(std::string_view s);
    void Bytes(std::span<const std::uint8_t> data); // length-prefixed
    void Raw(std::span<const std::uint8_t> data);   // no prefix

    const std::vector<std::uint8_t>& Data() const { return bytes_; }
    // Leaves the writer empty, with its reserved capacity gone.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace engine::net
