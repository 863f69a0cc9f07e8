#pragma once
// Encodes the arguments of a remote call, in order: 32-bit integers, booleans, 32-bit floats,
// 3D vectors (three floats), UTF-8 strings with their length, and string arrays (a count, then the
// strings). Each value carries a one-byte type tag so that a reader expecting another type fails
// instead of misreading.

#include "engine/net/ByteWriter.h"

#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::net {

enum class RpcArgTag : std::uint8_t { Int = 1, Bool = 2, Float = 3, Vec3 = 4, String = 5, StringArray = 6 };

class RpcArgsWriter {
public:
    RpcArgsWriter& Int(std::int32_t v);
    RpcArgsWriter& Bool(bool v);
    RpcArgsWriter& Float(float v);
    RpcArgsWriter& Vec3(const glm::vec3& v);
    RpcArgsWriter& String(std::string_view s);
    RpcArgsWriter& StringArray(std::span<const std::string> items);

    const std::vector<std::uint8_t>& Bytes() const { return writer_.Data(); }
    std::vector<std::uint8_t> Take() { return writer_.Take(); }

private:
    ByteWriter writer_;
};

} // namespace engine::net
