/*
 * Decodes remote-call arguments in the order the writer put them. Each public read first checks
 * the one-byte type tag through Expect, then takes the value from the shared ByteReader. A wrong
 * tag, a bad value or ill-formed UTF-8 fails that reader, and the read gives zero, false or an
 * empty result, so handlers can read everything and test Ok() once.
 */
#include "engine/net/RpcArgsReader.h"

#include "engine/net/RpcArgsWriter.h"

namespace engine::net {

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // Both bounds are unsigned and i < n holds here, so the subtraction cannot wrap.
        if (n - i < len)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Smallest code point for each length. The bytes C0 AF decode to 0x2F, below 0x80, so this
        // overlong form is refused; E2 82 AC gives 0x20AC and passes.
        static constexpr std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

bool RpcArgsReader::Expect(std::uint8_t tag) {
    if (reader_.U8() != tag)
        reader_.Fail();
    return reader_.Ok();
}

std::int32_t RpcArgsReader::Int() {
    if (!Expect(static_cast<std::uint8_t>(RpcArgTag::Int)))
        return 0;
    return reader_.I32();
}

bool RpcArgsReader::Bool() {
    if (!Expect(static_cast<std::uint8_t>(RpcArgTag::Bool)))
        return false;
    return reader_.Bool();
}

float RpcArgsReader::Float() {
    if (!Expect(static_cast<std::uint8_t>(RpcArgTag::Float)))
        return 0.0f;
    return reader_.FiniteF32();
}

glm::vec3 RpcArgsReader::Vec3() {
    if (!Expect(static_cast<std::uint8_t>(RpcArgTag::Vec3)))
        return glm::vec3(0.0f);
    return reader_.Vec3();
}

// Reads a string without a tag, so that String and the items of StringArray share it.
std::string RpcArgsReader::Utf8() {
    std::string s = reader_.String(kMaxString);
    if (!reader_.Ok() || !IsValidUtf8(s)) {
        reader_.Fail();
        return {};
    }
    return s;
}

std::string RpcArgsReader::String() {
    if (!Expect(static_cast<std::uint8_t>(RpcArgTag::String)))
        return {};
    return Utf8();
}

std::vector<std::string> RpcArgsReader::StringArray() {
    if (!Expect(static_cast<std::uint8_t>(RpcArgTag::StringArray)))
        return {};
    std::uint32_t n = reader_.Count(kMaxArray, 4);
    std::vector<std::string> out;
    out.reserve(n);
    for (std::uint32_t i = 0; i < n && reader_.Ok(); ++i)
        out.push_back(Utf8());
    // A failure part way discards the strings already read.
    if (!reader_.Ok())
        return {};
    return out;
}

} // namespace engine::net
