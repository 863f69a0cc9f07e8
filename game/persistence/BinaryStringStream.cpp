/*
 * Writes and reads a stream that holds exactly one string. Encode appends the records in order,
 * and Decode walks the same order through a bounds-checked Reader, stopping at the first mismatch
 * with a reason. The text is copied out only after the end record and the absence of trailing
 * bytes are confirmed, so a failed Decode leaves it empty.
 */
#include "game/persistence/BinaryStringStream.h"

namespace game {

namespace {

constexpr uint8_t kHeaderRecord = 0x00;
constexpr uint8_t kStringRecord = 0x06;
constexpr uint8_t kEndRecord = 0x0B;
constexpr int32_t kObjectId = 1;

// The shifts fix the byte order whatever the machine's own: 1 becomes 01 00 00 00, and -1 becomes
// four FF bytes.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(bits >> shift));
}

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Cannot wrap below zero as long as the position never passes the end, which each read has to
    // ensure before it advances.
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    bool Byte(uint8_t& out) {
        if (Remaining() < 1)
            return false;
        out = bytes_[pos_++];
        return true;
    }
    bool Int32(int32_t& out) {
        if (Remaining() < 4)
            return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(bytes_[pos_++]) << (8 * i);
        out = static_cast<int32_t>(bits);
        return true;
    }
    // The 7-bit group length: at most 5 bytes, and no larger than a non-negative 32-bit integer.
    bool Length(uint32_t& out) {
        uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            uint8_t b = 0;
            if (!Byte(b))
                return false;
            // The fifth byte supplies bits 28 and up, so only its low three bits may be set. That
            // caps the value at 2147483647 and also refuses a sixth byte.
            if (i == 4 && (b & 0xF8u) != 0)
                return false;
            value |= static_cast<uint32_t>(b & 0x7Fu) << (7 * i);
            if ((b & 0x80u) == 0) {
                out = value;
                return true;
            }
        }
        return false;
    }
    // Does no check of its own: the caller must first compare n with Remaining(). The result is a
    // view into the input, not a copy.
    std::span<const uint8_t> Take(std::size_t n) {
        auto part = bytes_.subspan(pos_, n);
        pos_ += n;
        return part;
    }

private:
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<uint8_t> BinaryStringStream::Encode(std::string_view text) {
    std::vector<uint8_t> out;
    // 28 is the most the framing can take: 17 bytes of header, 5 of record type and object id, up
    // to 5 of length and 1 end record.
    out.reserve(text.size() + 28);
    out.push_back(kHeaderRecord);
    PutInt32(out, kObjectId); // root id
    PutInt32(out, -1);        // header id
    PutInt32(out, 1);         // major version
    PutInt32(out, 0);         // minor version
    out.push_back(kStringRecord);
    PutInt32(out, kObjectId);
    auto length = static_cast<uint32_t>(text.size());
    // A length of 300 goes out as AC 02: the low seven bits, 44, with the high bit set, then 300
    // >> 7 = 2. Length() reads it back as 44 + (2 << 7).
    while (length >= 0x80u) {
        out.push_back(static_cast<uint8_t>(length | 0x80u));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(kEndRecord);
    return out;
}

bool BinaryStringStream::Decode(std::span<const uint8_t> bytes, std::string& text, std::string& error) {
    text.clear();
    Reader in(bytes);
    uint8_t record = 0;
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!in.Byte(record) || record != kHeaderRecord) {
        error = "no stream header record";
        return false;
    }
    if (!in.Int32(rootId) || !in.Int32(headerId) || !in.Int32(major) || !in.Int32(minor)) {
        error = "stream header cut short";
        return false;
    }
    // Any positive root id is accepted, not only the 1 that Encode writes; the string record must
    // then repeat it.
    if (rootId <= 0 || headerId != -1 || major != 1 || minor != 0) {
        error = "unexpected stream header";
        return false;
    }
    int32_t objectId = 0;
    if (!in.Byte(record) || record != kStringRecord) {
        error = "root is not a string record";
        return false;
    }
    if (!in.Int32(objectId) || objectId != rootId) {
        error = "string record is not the root object";
        return false;
    }
    uint32_t length = 0;
    if (!in.Length(length)) {
        error = "bad text length";
        return false;
    }
    // Checked before the length is used for anything, so a huge claimed length costs no memory.
    if (length > kMaxTextBytes) {
        error = "text longer than the limit";
        return false;
    }
    // The text and the end record must both be there.
    if (in.Remaining() < static_cast<std::size_t>(length) + 1) {
        error = "text length beyond the end of the file";
        return false;
    }
    const auto textBytes = in.Take(length);
    if (!in.Byte(record) || record != kEndRecord) {
        error = "no end of stream record";
        return false;
    }
    if (in.Remaining() != 0) {
        error = "bytes after the end of stream record";
        return false;
    }
    text.assign(reinterpret_cast<const char*>(textBytes.data()), textBytes.size());
    return true;
}

} // namespace game
