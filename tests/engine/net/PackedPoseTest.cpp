// Poses as they travel: the packing's resolution and range, what it refuses, and the strict
// decoding of pose messages (object ids, counts, presence bits, ticks across their wrap).

#include "engine/net/PackedPose.h"

#include "engine/net/ByteReader.h"
#include "engine/net/ByteWriter.h"
#include "engine/net/Protocol.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <limits>

using namespace engine::net;
using namespace engine::net::protocol;

namespace {

// Turns compose as yaw * pitch * roll, so roll acts first and yaw last. The sizes expected below
// rely on this order: a rotation built with zero pitch and roll must split back into yaw alone.
glm::quat Euler(float pitchDegrees, float yawDegrees, float rollDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(rollDegrees), glm::vec3(0, 0, 1));
}

// The angle between two rotations, in degrees.
float AngleBetween(glm::quat a, glm::quat b) {
    // The absolute value makes q and -q, which are the same rotation, read as zero degrees apart.
    // Rounding can lift the dot product just above 1, where acos gives NaN, hence the cap.
    // Normalizing lets the case of length 3 be compared too.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// Counts the pose alone. The presence bits for pitch and roll travel in the tick's word, which the
// message writes separately.
std::size_t WireBytes(const PackedPose& p) {
    ByteWriter w;
    p.Write(w);
    return w.Size();
}

// Writes only the type byte; the body supplies the count and the entries by hand, so it can build
// messages the encoder would not.
std::vector<std::uint8_t> PoseMessage(const std::function<void(ByteWriter&)>& body) {
    ByteWriter w;
    w.U8(static_cast<std::uint8_t>(MessageType::TransformRelay));
    body(w);
    return w.Take();
}

// Ten bytes that follow an object id: the tick word with both presence bits clear, then the four
// words every pose has.
void PlainPose(ByteWriter& w) {
    w.U16(1); // tick, no pitch, no roll
    for (int i = 0; i < 4; ++i)
        w.U16(0); // x, y, z, yaw
}

} // namespace

TEST(PackedPose, UnpacksWithinFiveMillimetresAndAHundredthOfADegree) {
    struct Case {
        const char* name;
        Pose pose;
        std::size_t bytes;
    };
    // The sizes are 8 bytes for x, y, z and yaw, plus 2 each for a pitch or roll that is not zero.
    // Straight up, yaw and roll turn about the same axis, so 10 bytes means the whole turn went
    // into yaw.
    const std::vector<Case> cases = {
        {"a character at the origin", {{0, 0, 0}, glm::quat(1, 0, 0, 0)}, 8},
        {"a character walking, turned", {{24.3172f, 3.0049f, 19.9951f}, Euler(0, 137.3f, 0)}, 8},
        {"turned just short of a half turn", {{-12.5f, 0.004f, 7.0f}, Euler(0, -179.999f, 0)}, 8},
        {"a view looking down", {{1, 1.6f, 1}, Euler(-63.0f, 20.0f, 0)}, 10},
        {"straight up", {{0, 0, 0}, Euler(90.0f, 45.0f, 0)}, 10},
        {"a spinning grenade", {{-300.123f, 12.5f, 310.0f}, Euler(33.3f, -71.0f, 150.5f)}, 12},
        {"a quaternion not of unit length", {{5, 5, 5}, 3.0f * Euler(10.0f, 10.0f, 10.0f)}, 12},
        {"the far corner of the range", {{327.67f, -327.67f, 327.66f}, Euler(-89.9f, 179.0f, -179.0f)}, 12},
    };
    for (const Case& c : cases) {
        auto packed = PackedPose::Pack(c.pose);
        ASSERT_TRUE(packed) << c.name;
        const Pose back = packed->Unpack();
        for (int i = 0; i < 3; ++i)
            EXPECT_LE(std::abs(back.position[i] - c.pose.position[i]), 0.005f) << c.name << " axis " << i;
        EXPECT_LT(AngleBetween(back.rotation, c.pose.rotation), 0.01f) << c.name;
        EXPECT_EQ(WireBytes(*packed), c.bytes) << c.name;
        // Coordinates step by 0.01: 24.3172 unpacks as 24.32, which must pack to the same step
        // again, or a pose would drift each time it is passed on.
        EXPECT_EQ(PackedPose::Pack(back), packed) << c.name << ": packing what was unpacked changes nothing";
    }
}

// The range is 32767 steps of 0.01 each way, so 327.68 is just one step too far. The lower end
// mirrors the upper.
TEST(PackedPose, ClampsCoordinatesOutsideTheRange) {
    auto packed = PackedPose::Pack({{1000.0f, -5000.0f, 327.68f}, glm::quat(1, 0, 0, 0)});
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->Unpack().position, glm::vec3(327.67f, -327.67f, 327.67f));
    // Scaling this value to steps overflows a float, and converting it to an integer unclamped
    // would be undefined, so the limit has to be applied with that in mind.
    auto far = PackedPose::Pack({{std::numeric_limits<float>::max(), 0, 0}, glm::quat(1, 0, 0, 0)});
    ASSERT_TRUE(far) << "a huge but finite coordinate is clamped, not refused";
    EXPECT_EQ(far->Unpack().position.x, 327.67f);
}

TEST(PackedPose, RefusesNonFinitePosesAndZeroRotations) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const glm::quat turn(1, 0, 0, 0);
    // Each case spoils one field and keeps the other valid. In the last, every component is finite
    // but 3e38 squared overflows to infinity, so no usable length comes out.
    const std::vector<std::pair<const char*, Pose>> cases = {
        {"NaN position", {{nan, 0, 0}, turn}},
        {"infinite position", {{0, -inf, 0}, turn}},
        {"NaN rotation", {{0, 0, 0}, glm::quat(nan, 0, 0, 0)}},
        {"infinite rotation", {{0, 0, 0}, glm::quat(1, inf, 0, 0)}},
        {"zero rotation", {{0, 0, 0}, glm::quat(0, 0, 0, 0)}},
        {"rotation too large to measure", {{0, 0, 0}, glm::quat(3e38f, 3e38f, 0, 0)}},
    };
    for (const auto& [name, pose] : cases)
        EXPECT_FALSE(PackedPose::Pack(pose)) << name;
}

TEST(PoseMessages, EncodeObjectIdsShortAndDecodeStrictly) {
    const PackedPose still = *PackedPose::Pack({});
    // Owner byte + a one-byte serial: 2 + tick 2 + pose 8, after the type and the count.
    const auto one = EncodeServer(TransformRelay{{{MakeObjectId(5, 3), 7, still}}});
    EXPECT_EQ(one.size(), 2u + 12u);
    // Each serial byte carries 7 bits, so 24 bits need four: owner 1 + serial 4 + tick 2 + pose 8
    // = 15.
    const auto big = EncodeServer(TransformRelay{{{MakeObjectId(64, kMaxObjectSerial), 7, still}}});
    EXPECT_EQ(big.size(), 2u + 15u) << "the largest serial takes four bytes";

    struct Bad {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Bad> cases = {
        {"no poses", PoseMessage([](ByteWriter& w) { w.U8(0); })},
        {"more poses than allowed", PoseMessage([](ByteWriter& w) {
             w.U8(static_cast<std::uint8_t>(kMaxPosesPerMessage + 1));
             // Writes one full entry per counted pose, limit plus one, so the count itself is the
             // only thing wrong.
             for (std::size_t i = 0; i <= kMaxPosesPerMessage; ++i) {
                 w.U8(1);
                 w.U8(1);
                 PlainPose(w);
             }
         })},
        {"a count the bytes cannot hold", PoseMessage([](ByteWriter& w) {
             w.U8(3);
             w.U8(1);
             w.U8(1);
             PlainPose(w);
         })},
        {"a serial in a longer form than needed", PoseMessage([](ByteWriter& w) {
             w.U8(1);
             w.U8(1);
             // 0x85 holds 5 with the continuation bit set and 0x00 adds nothing, so this is 5
             // again, which 0x05 alone says. Each id has one accepted form.
             w.U8(0x85);
             w.U8(0x00);
             PlainPose(w);
         })},
        {"a serial of five bytes", PoseMessage([](ByteWriter& w) {
             w.U8(1);
             w.U8(1);
             for (int i = 0; i < 4; ++i)
                 w.U8(0xFF);
             w.U8(0x01);
             PlainPose(w);
         })},
        {"a serial over 24 bits", PoseMessage([](ByteWriter& w) {
             w.U8(1);
             w.U8(1);
             // Four bytes are an allowed length, but these give 28 set bits, 0x0FFFFFFF, above the
             // 24-bit limit of 0xFFFFFF.
             for (int i = 0; i < 3; ++i)
                 w.U8(0xFF);
             w.U8(0x7F);
             PlainPose(w);
         })},
        {"a pitch of zero sent anyway", PoseMessage([](ByteWriter& w) {
             w.U8(1);
             w.U8(1);
             w.U8(1);
             // The flag sits just above the tick's bits. Five words follow, so the length is
             // right; a zero pitch must be left out instead of sent.
             w.U16(1 | PackedPose::kHasPitch << kTickBits);
             for (int i = 0; i < 5; ++i)
                 w.U16(0);
         })},
        {"a roll said to follow that does not", PoseMessage([](ByteWriter& w) {
             w.U8(1);
             w.U8(1);
             w.U8(1);
             // Promises a fifth word but only four follow, leaving the message two bytes short.
             w.U16(1 | PackedPose::kHasRoll << kTickBits);
             for (int i = 0; i < 4; ++i)
                 w.U16(0);
         })},
    };
    for (const Bad& c : cases)
        EXPECT_FALSE(DecodeServer(c.bytes)) << c.name;
    // Every strict prefix of a valid batch fails too.
    const auto two = EncodeServer(
        TransformRelay{{{MakeObjectId(2, 200), 1, still},
                        {MakeObjectId(3, 1), 2, *PackedPose::Pack({{}, glm::quat(0, 1, 0, 0)})}}});
    // Shows the whole batch is valid, so the failures below come from the cut alone. Serial 200
    // needs two bytes, so one cut falls inside it.
    ASSERT_TRUE(DecodeServer(two));
    for (std::size_t n = 0; n < two.size(); ++n)
        EXPECT_FALSE(DecodeServer(std::span(two).first(n))) << "prefix of " << n << " bytes";
}

TEST(PoseMessages, TicksCarryOnAcrossTheWrap) {
    struct Case {
        std::uint32_t last;
        std::uint16_t wire;
        std::uint32_t expected;
    };
    // The wire holds the low 14 bits, and the result is the tick nearest the last one with those
    // bits. From 0x8001, wire 0x3FFE is 0x3FFD ahead or 3 behind, so it reads as 0x7FFE.
    const std::vector<Case> cases = {
        {0x4005u, 0x0006, 0x4006u},   // the next tick
        {0x7FFFu, 0x0000, 0x8000u},   // across the wrap
        {0x8001u, 0x3FFE, 0x7FFEu},   // a late one from before the wrap
        {0x4000u, 0x1FFF, 0x5FFFu},   // just under half the range ahead
        {0x4000u, 0x2001, 0x2001u},   // more than half ahead reads as behind
        {0x12345u, 0x2345, 0x12345u}, // the same tick again
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnwrapTick(c.last, c.wire), c.expected) << std::hex << c.last << " " << c.wire;
    // The first tick is judged against the second around the wrap: 0x0002 is 3 after 0x3FFF, so a
    // plain comparison would get it backwards. Equal ticks count as not older.
    EXPECT_TRUE(TickNotOlder(0x0002, 0x3FFF));
    EXPECT_FALSE(TickNotOlder(0x3FFF, 0x0002));
    EXPECT_TRUE(TickNotOlder(5, 5));
}
