/*
 * Converts a pose between floats and the 16-bit numbers that travel. Pack takes the rotation apart
 * into yaw, pitch and roll and rounds them; Unpack multiplies the three turns together in the same
 * order. Write leaves out a zero pitch or roll, so Read can follow the bytes only when given the
 * Presence() bits of the pose that was written.
 */
#include "engine/net/PackedPose.h"

#include "engine/net/ByteReader.h"
#include "engine/net/ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::net {
namespace {

constexpr double kTurn = 65536.0;

bool Finite(const Pose& p) {
    return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z) &&
           std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) && std::isfinite(p.rotation.z) &&
           std::isfinite(p.rotation.w);
}

// Clamping first keeps the rounded value inside 16 bits: 400 m becomes 327.67 m, which is 32767.
std::int16_t Centimetres(float metres) {
    const float clamped = std::clamp(metres, -PackedPose::kRange, PackedPose::kRange);
    return static_cast<std::int16_t>(std::lround(clamped * PackedPose::kUnitsPerMetre));
}

// An angle in radians as a fraction of a turn, wrapped into 16 bits.
std::uint16_t AngleUnits(double radians) {
    // The mask wraps a negative angle round: -90 degrees is -16384 units, kept as 49152. A full
    // turn, 65536, becomes 0.
    const auto units = static_cast<long long>(std::llround(radians / glm::two_pi<double>() * kTurn));
    return static_cast<std::uint16_t>(units & 0xFFFF);
}

// Reading the units as signed undoes the wrap: 49152 is -16384 again, a quarter turn back.
float Radians(std::uint16_t units) {
    return static_cast<float>(static_cast<std::int16_t>(units) * glm::two_pi<double>() / kTurn);
}

} // namespace

std::optional<PackedPose> PackedPose::Pack(const Pose& pose) {
    if (!Finite(pose))
        return std::nullopt;
    const float length = glm::length(pose.rotation);
    // Finite components can still give an infinite length, and dividing by a length near zero
    // would not give a usable rotation.
    if (!(length > 1e-6f) || !std::isfinite(length))
        return std::nullopt;
    PackedPose packed;
    for (int i = 0; i < 3; ++i)
        packed.position[static_cast<std::size_t>(i)] = Centimetres(pose.position[i]);

    // rotation = Ry(yaw) * Rx(pitch) * Rz(roll); m[column][row].
    const glm::dmat3 m = glm::mat3_cast(glm::dquat(pose.rotation / length));
    // Column 2 is the turned Z axis: (sin yaw * cos pitch, -sin pitch, cos yaw * cos pitch). Its
    // length in the XZ plane is not negative, so pitch stays within a quarter turn either way.
    const double cosPitch = std::hypot(m[2][0], m[2][2]);
    const double pitch = std::atan2(-m[2][1], cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    // Within a thousandth of a degree of straight up or down (far below the angles' step) yaw and
    // roll turn about the same axis: the roll is folded into the yaw.
    if (cosPitch > 1e-5) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // With the roll taken as 0, column 0 is (cos yaw, 0, -sin yaw).
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    packed.yaw = AngleUnits(yaw);
    packed.pitch = AngleUnits(pitch);
    packed.roll = AngleUnits(roll);
    return packed;
}

Pose PackedPose::Unpack() const {
    Pose pose;
    for (int i = 0; i < 3; ++i)
        pose.position[i] = static_cast<float>(position[static_cast<std::size_t>(i)]) / kUnitsPerMetre;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 right(1.0f, 0.0f, 0.0f);
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    glm::quat rotation = glm::angleAxis(Radians(yaw), up);
    if (pitch != 0)
        rotation = rotation * glm::angleAxis(Radians(pitch), right);
    if (roll != 0)
        rotation = rotation * glm::angleAxis(Radians(roll), forward);
    pose.rotation = glm::normalize(rotation);
    return pose;
}

std::uint8_t PackedPose::Presence() const {
    return static_cast<std::uint8_t>((pitch != 0 ? kHasPitch : 0) | (roll != 0 ? kHasRoll : 0));
}

void PackedPose::Write(ByteWriter& w) const {
    for (std::int16_t c : position)
        w.U16(static_cast<std::uint16_t>(c));
    w.U16(yaw);
    if (pitch != 0)
        w.U16(pitch);
    if (roll != 0)
        w.U16(roll);
}

PackedPose PackedPose::Read(ByteReader& r, std::uint8_t presence) {
    PackedPose packed;
    for (std::int16_t& c : packed.position)
        c = static_cast<std::int16_t>(r.U16());
    packed.yaw = r.U16();
    if ((presence & kHasPitch) != 0) {
        packed.pitch = r.U16();
        if (packed.pitch == 0)
            r.Fail();
    }
    if ((presence & kHasRoll) != 0) {
        packed.roll = r.U16();
        if (packed.roll == 0)
            r.Fail();
    }
    return packed;
}

} // namespace engine::net
