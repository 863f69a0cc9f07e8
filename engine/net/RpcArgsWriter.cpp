/*
 * Encodes remote-call arguments into one growing buffer, each as a type tag followed by its value.
 * The methods return the writer so that calls can be chained, and the reader must ask for the same
 * types in the same order.
 */
#include "engine/net/RpcArgsWriter.h"

namespace engine::net {

namespace {
void Tag(ByteWriter& w, RpcArgTag t) {
    w.U8(static_cast<std::uint8_t>(t));
}
} // namespace

RpcArgsWriter& RpcArgsWriter::Int(std::int32_t v) {
    Tag(writer_, RpcArgTag::Int);
    writer_.I32(v);
    return *this;
}

RpcArgsWriter& RpcArgsWriter::Bool(bool v) {
    Tag(writer_, RpcArgTag::Bool);
    writer_.Bool(v);
    return *this;
}

RpcArgsWriter& RpcArgsWriter::Float(float v) {
    Tag(writer_, RpcArgTag::Float);
    writer_.F32(v);
    return *this;
}

RpcArgsWriter& RpcArgsWriter::Vec3(const glm::vec3& v) {
    Tag(writer_, RpcArgTag::Vec3);
    writer_.Vec3(v);
    return *this;
}

RpcArgsWriter& RpcArgsWriter::String(std::string_view s) {
    Tag(writer_, RpcArgTag::String);
    writer_.String(s);
    return *this;
}

// Items carry no tags of their own; the reader fails on more than RpcArgsReader::kMaxArray of
// them.
RpcArgsWriter& RpcArgsWriter::StringArray(std::span<const std::string> items) {
    Tag(writer_, RpcArgTag::StringArray);
    writer_.U32(static_cast<std::uint32_t>(items.size()));
    for (const auto& s : items)
        writer_.String(s);
    return *this;
}

} // namespace engine::net
