/*
 * Decodes values from a byte span, lowest byte first, moving one shared position forward. Floats,
 * vectors and length prefixes build on U32, and each raw read passes through Need, which either
 * grants the bytes or clears the shared ok flag. Once cleared, that flag blocks later reads and
 * the position stays put, so fields must be read in the order they were written.
 */
#include "engine/net/ByteReader.h"

#include <bit>
#include <cmath>

namespace engine::net {

bool ByteReader::Need(std::size_t n) {
    // Subtracting keeps a huge n from overflowing, as pos_ + n could; pos_ never passes the size,
    // so the difference cannot wrap.
    if (!ok_ || data_.size() - pos_ < n) {
        ok_ = false;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::U8() {
    if (!Need(1))
        return 0;
    return data_[pos_++];
}

bool ByteReader::Bool() {
    std::uint8_t v = U8();
    if (v > 1)
        ok_ = false;
    return ok_ && v == 1;
}

std::uint16_t ByteReader::U16() {
    if (!Need(2))
        return 0;
    // Bytes 0x34, 0x12 give 0x1234.
    auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::uint32_t ByteReader::U32() {
    if (!Need(4))
        return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(data_[pos_ + static_cast<std::size_t>(i)]) << (8 * i);
    pos_ += 4;
    return v;
}

float ByteReader::F32() {
    return std::bit_cast<float>(U32());
}

float ByteReader::FiniteF32() {
    float v = F32();
    if (!std::isfinite(v)) {
        ok_ = false;
        return 0.0f;
    }
    return v;
}

glm::vec3 ByteReader::Vec3() {
    glm::vec3 v;
    v.x = FiniteF32();
    v.y = FiniteF32();
    v.z = FiniteF32();
    return ok_ ? v : glm::vec3(0.0f);
}

glm::quat ByteReader::Quat() {
    glm::quat q;
    q.x = FiniteF32();
    q.y = FiniteF32();
    q.z = FiniteF32();
    q.w = FiniteF32();
    if (!ok_)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negation so that NaN fails too. Finite but huge components can still overflow
    // the sum to infinity, hence the second test.
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        ok_ = false;
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // Unit quaternions pass untouched, so decoding what was decoded gives the same bits.
    if (std::fabs(len - 1.0f) <= 1e-5f)
        return q;
    return q / len;
}

std::string ByteReader::String(std::size_t maxLength) {
    std::uint32_t n = U32();
    if (!ok_ || n > maxLength || !Need(n)) {
        ok_ = false;
        return {};
    }
    std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    return s;
}

std::vector<std::uint8_t> ByteReader::Bytes(std::size_t maxLength) {
    std::uint32_t n = U32();
    if (!ok_ || n > maxLength || !Need(n)) {
        ok_ = false;
        return {};
    }
    std::vector<std::uint8_t> out(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                  data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
}

std::span<const std::uint8_t> ByteReader::BytesView(std::size_t maxLength) {
    std::uint32_t n = U32();
    if (!ok_ || n > maxLength || !Need(n)) {
        ok_ = false;
        return {};
    }
    // The view owns nothing, so it is valid only while the buffer behind the reader lives.
    auto view = data_.subspan(pos_, n);
    pos_ += n;
    return view;
}

std::uint32_t ByteReader::Count(std::size_t maxCount, std::size_t minItemBytes) {
    std::uint32_t n = U32();
    // Dividing avoids the overflow that n * minItemBytes could cause: with 10 bytes left and
    // 4-byte items, a count of 2 passes and 3 fails.
    if (!ok_ || n > maxCount || (minItemBytes > 0 && n > Remaining() / minItemBytes)) {
        ok_ = false;
        return 0;
    }
    return n;
}

} // namespace engine::net
