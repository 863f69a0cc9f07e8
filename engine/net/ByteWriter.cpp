/*
 * Encodes values by appending to one growing buffer, lowest byte first. Floats travel as their raw
 * bits through U32, and strings and blocks put a 32-bit length before their content.
 */
#include "engine/net/ByteWriter.h"

#include <bit>
#include <cstring>

namespace engine::net {

void ByteWriter::U16(std::uint16_t v) {
    // 0x1234 is stored as 0x34, 0x12.
    bytes_.push_back(static_cast<std::uint8_t>(v));
    bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) {
    U32(std::bit_cast<std::uint32_t>(v));
}

void ByteWriter::Vec3(const glm::vec3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
}

void ByteWriter::Quat(const glm::quat& q) {
    // The component order is x, y, z, w, which ByteReader::Quat relies on.
    F32(q.x);
    F32(q.y);
    F32(q.z);
    F32(q.w);
}

void ByteWriter::String(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

void ByteWriter::Bytes(std::span<const std::uint8_t> data) {
    U32(static_cast<std::uint32_t>(data.size()));
    Raw(data);
}

void ByteWriter::Raw(std::span<const std::uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

} // namespace engine::net
