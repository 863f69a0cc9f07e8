#pragma once
// Bounded, checked decoding of what ByteWriter wrote. Every read checks the remaining length;
// strings, byte blocks and counts are checked against a caller-given maximum and the bytes left
// BEFORE anything is allocated. A failed read returns a zero value and makes the reader fail for
// good (Ok() turns false), so a decoder reads on and tests Ok() once at the end.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine::net {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint8_t U8();
    bool Bool(); // only 0 or 1 are valid
    std::uint16_t U16();
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32();       // any bit pattern
    float FiniteF32(); // fails on NaN and infinities
    glm::vec3 Vec3();  // finite components only
    glm::quat Quat();  // finite, and normalised on the way in (a zero quaternion fails)
    std::string String(std::size_t maxLength);
    std::vector<std::uint8_t> Bytes(std::size_t maxLength);
    // Like Bytes, without copying: a view into the reader's data.
    std::span<const std::uint8_t> BytesView(std::size_t maxLength);
    // A count of items each at least minItemBytes long; fails if it exceeds maxCount or could not
    // fit in the bytes left.
    std::uint32_t Count(std::size_t maxCount, std::size_t minItemBytes);

    void Fail() { ok_ = false; }
    bool Ok() const { return ok_; }
    std::size_t Remaining() const { return ok_ ? data_.size() - pos_ : 0; }
    bool AtEnd() const { return ok_ && pos_ == data_.size(); }

private:
    bool Need(std::size_t n);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace engine::net
