#pragma once
// A pose as replicated poses travel: each coordinate of the position in centimetres within
// +-kRange metres (farther is clamped to the range), the rotation as yaw, pitch and roll (turned in
// that order: about Y, then the turned X, then the turned Z) in 1/65536 of a turn. On the wire it is
// three 16-bit coordinates, the yaw, then the pitch and the roll where they are not zero (which of
// them follow, the two presence bits, travel beside it in the pose message's tick field): 8 bytes
// for a character, which only turns about Y, 12 at most. The error is at most 5 mm per coordinate
// and 0.003 degrees per angle.

#include "engine/net/NetTypes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace engine::net {

class ByteReader;
class ByteWriter;

struct PackedPose {
    static constexpr float kUnitsPerMetre = 100.0f;
    static constexpr float kRange = 327.67f; // metres either side of the origin, per axis
    static constexpr std::size_t kMinBytes = 8;
    static constexpr std::size_t kMaxBytes = 12;
    static constexpr std::uint8_t kHasPitch = 1;
    static constexpr std::uint8_t kHasRoll = 2;

    std::array<std::int16_t, 3> position{};
    std::uint16_t yaw = 0;
    std::uint16_t pitch = 0;
    std::uint16_t roll = 0;

    // None when the pose holds a NaN or an infinity, or its rotation is not a rotation (zero length).
    static std::optional<PackedPose> Pack(const Pose& pose);
    Pose Unpack() const;

    // Which of pitch and roll are written (kHasPitch, kHasRoll): the ones that are not zero.
    std::uint8_t Presence() const;
    void Write(ByteWriter& w) const;
    // Reads what Write wrote, given its Presence(). A pitch or roll of zero that says it is
    // present fails the reader (a zero is left out, never sent).
    static PackedPose Read(ByteReader& r, std::uint8_t presence);

    bool operator==(const PackedPose&) const = default;
};

} // namespace engine::net
