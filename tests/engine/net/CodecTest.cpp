// Byte reader/writer bounds, remote-call arguments and the protocol's encoding.

#include "engine/net/ByteReader.h"
#include "engine/net/ByteWriter.h"
#include "engine/net/Protocol.h"
#include "engine/net/RpcArgsReader.h"
#include "engine/net/RpcArgsWriter.h"

#include <gtest/gtest.h>
#include <limits>

using namespace engine::net;
using namespace engine::net::protocol;

namespace {

// Takes ints so that character literals, hex values and a message type can share one list. Each is
// cut to its low 8 bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

} // namespace

// One failed read spoils the reader for good: U32 wants four bytes and finds two, and from then on
// U8 gives 0 although the first byte is 1. A caller can therefore read a whole record and check Ok
// once at the end.
TEST(ByteReader, FailuresAreStickyAndReadZero) {
    auto data = Bytes({1, 0});
    ByteReader r(data);
    EXPECT_EQ(r.U32(), 0u); // only two bytes
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0u); // a byte is there, but the reader has failed
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, RejectsOutOfBoundsLengthsAndValues) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::function<void(ByteReader&)> read;
    };
    // Lengths and counts are four bytes, low byte first, ahead of the content. The string of 3 is
    // complete and fails only because its caller allows 2. The count 0xFFFF is under its maximum
    // of 1 << 20, but at 4 bytes an item it would need 262140 bytes and 4 are left. The bytes 0,
    // 0, 0xC0, 0x7F make a NaN in the vector's last component, and 0, 0, 0x80, 0x7F is infinity. A
    // zero quaternion cannot be normalised into a rotation.
    const std::vector<Case> cases = {
        {"string longer than the data", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'}),
         [](ByteReader& r) { r.String(1u << 31); }},
        {"string over its maximum", Bytes({3, 0, 0, 0, 'a', 'b', 'c'}), [](ByteReader& r) { r.String(2); }},
        {"bytes longer than the data", Bytes({9, 0, 0, 0, 1, 2}), [](ByteReader& r) { r.Bytes(100); }},
        {"count over its maximum", Bytes({5, 0, 0, 0}), [](ByteReader& r) { r.Count(4, 0); }},
        {"count that cannot fit", Bytes({0xFF, 0xFF, 0, 0, 1, 2, 3, 4}),
         [](ByteReader& r) { r.Count(1u << 20, 4); }},
        {"bool other than 0 or 1", Bytes({2}), [](ByteReader& r) { r.Bool(); }},
        {"NaN in a vector", Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x7F}),
         [](ByteReader& r) { r.Vec3(); }},
        {"infinite float", Bytes({0, 0, 0x80, 0x7F}), [](ByteReader& r) { r.FiniteF32(); }},
        {"zero quaternion", std::vector<std::uint8_t>(16, 0), [](ByteReader& r) { r.Quat(); }},
    };
    for (const auto& c : cases) {
        ByteReader r(c.bytes);
        c.read(r);
        EXPECT_FALSE(r.Ok()) << c.name;
    }
}

TEST(ByteReader, ReadsBackWhatTheWriterWrote) {
    ByteWriter w;
    w.U8(7);
    w.U16(0xBEEF);
    w.I32(-5);
    w.F32(1.5f);
    w.Vec3({1, 2, 3});
    w.String("héllo");
    w.Bool(true);
    ByteReader r(w.Data());
    // The reads mirror the writes one for one, because these bytes carry no type tags. AtEnd then
    // shows that the reads took exactly as many bytes as the writes made.
    EXPECT_EQ(r.U8(), 7);
    EXPECT_EQ(r.U16(), 0xBEEF);
    EXPECT_EQ(r.I32(), -5);
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.Vec3(), glm::vec3(1, 2, 3));
    EXPECT_EQ(r.String(16), "héllo");
    EXPECT_TRUE(r.Bool());
    EXPECT_TRUE(r.AtEnd());
}

TEST(RpcArgs, RoundTripOfEveryArgumentType) {
    // The empty last name checks that an element of length zero survives, and the Int written
    // after the array shows that the reader stops exactly at the array's end.
    std::vector<std::string> weapons = {"pistol", "rifle", ""};
    RpcArgsWriter w;
    w.Int(-42)
        .Bool(true)
        .Float(0.25f)
        .Vec3({1.0f, -2.0f, 3.5f})
        .String("Ω nick")
        .StringArray(weapons)
        .Int(std::numeric_limits<std::int32_t>::min());
    RpcArgsReader r(w.Bytes());
    EXPECT_EQ(r.Int(), -42);
    EXPECT_TRUE(r.Bool());
    EXPECT_EQ(r.Float(), 0.25f);
    EXPECT_EQ(r.Vec3(), glm::vec3(1.0f, -2.0f, 3.5f));
    EXPECT_EQ(r.String(), "Ω nick");
    EXPECT_EQ(r.StringArray(), weapons);
    EXPECT_EQ(r.Int(), std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(r.AtEnd());
}

TEST(RpcArgs, RejectsWrongTypesAndBadValues) {
    {
        RpcArgsWriter w;
        w.String("7");
        RpcArgsReader r(w.Bytes());
        // Remote-call arguments do carry their type, so the text "7" is not converted: the read
        // gives 0 and the reader fails.
        EXPECT_EQ(r.Int(), 0);
        EXPECT_FALSE(r.Ok()) << "a string read as an int";
    }
    {
        RpcArgsWriter w;
        // The two bytes would decode to 0x2F, which fits in one byte. UTF-8 forbids such longer
        // forms, as they would give one character several spellings.
        w.String(std::string("\xC0\xAF", 2)); // overlong '/'
        RpcArgsReader r(w.Bytes());
        EXPECT_EQ(r.String(), "");
        EXPECT_FALSE(r.Ok()) << "invalid UTF-8";
    }
    {
        RpcArgsWriter w;
        w.Float(std::numeric_limits<float>::quiet_NaN());
        RpcArgsReader r(w.Bytes());
        r.Float();
        EXPECT_FALSE(r.Ok()) << "NaN argument";
    }
    {
        RpcArgsWriter w;
        std::vector<std::string> many(RpcArgsReader::kMaxArray + 1, "x");
        w.StringArray(many);
        RpcArgsReader r(w.Bytes());
        // An array one element too long is refused as a whole, not cut to the limit, hence the
        // empty result.
        EXPECT_TRUE(r.StringArray().empty());
        EXPECT_FALSE(r.Ok()) << "array over its limit";
    }
    {
        RpcArgsReader r({});
        r.Bool();
        EXPECT_FALSE(r.Ok()) << "reading past the end";
    }
}

TEST(Utf8, AcceptsValidAndRejectsMalformedText) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("\xE2\x82\xAC \xF0\x9F\x98\x80"));
    // In order: a continuation byte with no start, a sequence cut after two of its three bytes,
    // the surrogate U+D800, the value 0x110000 just past the last code point 0x10FFFF, and a byte
    // that never occurs in UTF-8.
    for (std::string bad : {std::string("\x80"), std::string("\xE2\x82"), std::string("\xED\xA0\x80"),
                            std::string("\xF4\x90\x80\x80"), std::string("\xFF")})
        EXPECT_FALSE(IsValidUtf8(bad)) << "bytes of length " << bad.size();
}

TEST(Protocol, EveryMessageSurvivesItsEncoding) {
    Pose pose{{1.0f, 2.0f, 3.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    SpawnRecord rec{MakeObjectId(2, 5), "Prefabs/Character", pose, 2, {1, 2, 3}};
    SessionProperties props{{"GAME_MODE", std::int32_t{1}},
                            {"GAME_MAP", std::string("Quarry")},
                            {"RATE", 0.5f},
                            {"RANKED", true}};
    // Poses in a transform update are packed before they are encoded, so the comparison is between
    // packed values and precision lost in packing plays no part.
    const std::vector<ClientMessage> client = {
        Hello{},
        JoinOrCreate{"Quarry TeamMatch", props, 10},
        Leave{},
        RpcRequest{RpcTargetKind::Player, 3, 77, 12, false, {9, 8, 7}},
        SpawnRequest{rec},
        DespawnRequest{rec.objectId},
        TransformUpdate{{{rec.objectId, 99, *PackedPose::Pack(pose)}}},
        SceneLoadDone{},
        Ping{1234},
    };
    for (const auto& m : client) {
        auto decoded = DecodeClient(EncodeClient(m));
        // This one is an ASSERT because the next line dereferences the result.
        ASSERT_TRUE(decoded) << "client message " << m.index();
        EXPECT_EQ(*decoded, m) << "client message " << m.index();
    }
    // Spawned and Joined appear twice, so that their trailing fields are tested both left at their
    // defaults and set. The second relayed pose takes the largest serial and tick.
    const std::vector<ServerMessage> server = {
        Joined{2, 1, 10, props, {1, 2}},
        Refused{"session is full"},
        PlayerJoined{3},
        PlayerLeft{1},
        MasterChanged{2},
        RpcRelay{2, RpcTargetKind::All, 77, 12, {4, 5}},
        Spawned{rec},
        Spawned{SpawnRecord{MakeObjectId(1, 9), "Prefabs/Bot", pose, 0, {}, 3, true}},
        Despawned{rec.objectId},
        TransformRelay{
            {{rec.objectId, 100, *PackedPose::Pack(pose)},
             {MakeObjectId(3, kMaxObjectSerial), kTickMask,
              *PackedPose::Pack({{-4.5f, 0.25f, 300.0f}, glm::quat(glm::vec3(0.3f, -2.0f, 0.1f))})}}},
        RoundTrip{{{1, 20}, {2, 35}}},
        AuthorityChanged{MakeObjectId(1, 9), 3, 0},
        Joined{3, 2, 8, {}, {2, 3}, 41},
    };
    for (const auto& m : server) {
        auto decoded = DecodeServer(EncodeServer(m));
        ASSERT_TRUE(decoded) << "server message " << m.index();
        EXPECT_EQ(*decoded, m) << "server message " << m.index();
    }
}

TEST(Protocol, RejectsMalformedMessages) {
    auto join = EncodeClient(JoinOrCreate{"room", {{"GAME_MODE", std::int32_t{0}}}, 4});
    // Every strict prefix of a valid message fails, and so does a trailing byte.
    for (std::size_t n = 0; n < join.size(); ++n)
        EXPECT_FALSE(DecodeClient(std::span(join).first(n))) << "prefix of " << n << " bytes";
    auto longer = join;
    longer.push_back(0);
    EXPECT_FALSE(DecodeClient(longer));

    // Written by hand in the layout of JoinOrCreate: type byte, room name, number of properties,
    // then key, value tag and value for each, and last the player count.
    ByteWriter twice; // the same property key twice
    twice.U8(static_cast<std::uint8_t>(MessageType::JoinOrCreate));
    twice.String("room");
    twice.U32(2);
    for (int i = 0; i < 2; ++i) {
        twice.String("K");
        twice.U8(3);
        twice.Bool(true);
    }
    twice.U32(4);
    EXPECT_FALSE(DecodeClient(twice.Data()));

    auto flagged = EncodeClient(SpawnRequest{SpawnRecord{MakeObjectId(1, 1), "Bot", {}, 0, {}, 1, true}});
    // The untouched message has to decode first, or the failure after the edit would prove nothing
    // about the flag.
    ASSERT_TRUE(DecodeClient(flagged));
    flagged.back() = 2; // a spawn record's flags byte: only the room's bit is known
    EXPECT_FALSE(DecodeClient(flagged)) << "an unknown record flag";
    EXPECT_FALSE(DecodeClient(EncodeServer(AuthorityChanged{MakeObjectId(1, 1), 2, 0})))
        << "a hand-over is the server's message";
    EXPECT_FALSE(DecodeClient(Bytes({0xEE}))) << "unknown type";
    EXPECT_FALSE(DecodeClient(EncodeServer(RpcRelay{1, RpcTargetKind::All, 0, 0, {}})))
        << "a server message is no client message";
    // The payload is one byte over the limit for calls whose reliable flag is false.
    auto unreliable = EncodeClient(RpcRequest{RpcTargetKind::All, 0, 1, 1, false,
                                              std::vector<std::uint8_t>(limits::kMaxUnreliablePayload + 1)});
    EXPECT_FALSE(DecodeClient(unreliable)) << "unreliable payload over its limit";
}

TEST(Protocol, ARelayedCallCarriesACompactHeaderAndRefusesMalformedOnes) {
    // Type, target, sender, the object id as poses carry it (owner byte, serial 7 bits a byte) and
    // the call number, then the arguments to the end: 7 bytes for a character's call.
    const std::vector<std::uint8_t> args(52, 7);
    // Serial 200 is 1 * 128 + 72 and so takes two bytes of 7 bits. With one byte each for type,
    // target, sender, owner and call number 31, the header comes to 7.
    const NetObjectId character = MakeObjectId(3, 200);
    const auto wire = EncodeServer(RpcRelay{3, RpcTargetKind::All, character, 31, args});
    EXPECT_EQ(wire.size(), args.size() + 7);
    auto back = DecodeServer(wire);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<RpcRelay>(*back), (RpcRelay{3, RpcTargetKind::All, character, 31, args}));
    // The widest values round-trip as well.
    const RpcRelay widest{
        std::numeric_limits<PlayerId>::min(), RpcTargetKind::Player, 0xFFFFFFFFu, 0xFFFF, {}};
    // The object id with all bits set is owner 255 with a 24-bit serial of 0xFFFFFF, and the call
    // number 0xFFFF needs three bytes of 7 bits.
    back = DecodeServer(EncodeServer(widest));
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<RpcRelay>(*back), widest);

    const int type = static_cast<int>(MessageType::RpcRelay);
    // Numbers are sent 7 bits a byte, low part first, with the top bit set while more follow. So
    // 0x81, 0x00 is a 1 spread over two bytes, 0x80, 0x80, 0x04 is 4 << 14 = 65536, one more than
    // 16 bits hold, and a fifth byte of 0x1F makes 4 * 7 + 5 = 33 bits.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } malformed[] = {
        {"a target that is neither", Bytes({type, 2, 1, 0, 1, 1})},
        {"a sender in a longer form than needed", Bytes({type, 0, 0x81, 0x00, 0, 1, 1})},
        {"a sender past 32 bits", Bytes({type, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0, 1, 1})},
        {"a sender that never ends", Bytes({type, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"a serial past 24 bits", Bytes({type, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1})},
        {"a call number past 16 bits", Bytes({type, 0, 1, 0, 1, 0x80, 0x80, 0x04})},
        {"cut off in the object id", Bytes({type, 0, 1, 0})},
        {"cut off before the call number", Bytes({type, 0, 1, 0, 1})},
    };
    for (const Case& c : malformed)
        EXPECT_FALSE(DecodeServer(c.bytes)) << c.what;
    auto oversized = EncodeServer(RpcRelay{1, RpcTargetKind::All, 5, 1, {}});
    // The arguments have no length of their own and run to the end of the message, so growing the
    // buffer grows them: kMaxPayload + 1 bytes must fail, and one byte less must pass.
    oversized.resize(oversized.size() + limits::kMaxPayload + 1, 0);
    EXPECT_FALSE(DecodeServer(oversized)) << "arguments over the payload limit";
    oversized.resize(oversized.size() - 1);
    EXPECT_TRUE(DecodeServer(oversized)) << "arguments at the limit";
}
